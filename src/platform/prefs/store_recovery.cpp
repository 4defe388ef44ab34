#include "platform/prefs/store_recovery.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/prefs/log_frames.h"
#include "platform/prefs/pref_text.h"
#include "platform/prefs/store_checks.h"
#include "platform/prefs/store_opening.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr int kFallbackPageSize = 4096;

class ScratchCopy {
public:
    ScratchCopy() {
        std::string pattern = (fs::temp_directory_path() / "gridline-recover-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
    }
    ~ScratchCopy() {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;
    bool ok() const { return !dir_.empty(); }
    std::string store() const { return dir_ + "/store.sqlite"; }

private:
    std::string dir_;
};

// Copies the first `bytes` bytes of `from` (all of it when negative); false if unreadable.
bool copyBytes(const std::string& from, const std::string& to, int64_t bytes) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    if (!in || !out) return false;
    std::vector<char> buffer(1 << 16);
    while (bytes != 0 && in) {
        size_t want = bytes < 0 ? buffer.size() : size_t(std::min<int64_t>(bytes, int64_t(buffer.size())));
        in.read(buffer.data(), std::streamsize(want));
        out.write(buffer.data(), in.gcount());
        if (bytes > 0) bytes -= in.gcount();
    }
    return !in.bad() && bool(out);
}

// The store file cut down to whole pages: SQLite would read a cut page padded with zeros.
bool copyStore(const std::string& from, const std::string& to) {
    std::error_code ec;
    int64_t size = int64_t(fs::file_size(from, ec));
    if (ec) return false;
    auto pageSize = storePageSize(from);
    return copyBytes(from, to, pageSize ? size - size % *pageSize : size);
}

// A log needs a store file beside it that is not empty, or SQLite deletes the log; the
// log's own copy of every page it holds wins over these zeros.
bool writeBlankStore(const std::string& to, int pageSize) {
    std::ofstream out(to, std::ios::binary);
    out << std::string(size_t(pageSize), '\0');
    return bool(out);
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Reads rows in key order (or reverse key order) until the end or the first error.
// Returns the result code that ended the reading.
int readRows(sqlite3* db, bool reverse, std::vector<RecoveredRow>& rows, std::set<std::string>& seen) {
    std::string error;
    sqlite::Statement statement = sqlite::prepare(
        db, reverse ? "SELECT key, kind, value FROM prefs ORDER BY key DESC" : "SELECT key, kind, value FROM prefs ORDER BY key",
        error);
    if (!statement) return sqlite3_extended_errcode(db);
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        std::string key = columnText(statement.get(), 0);
        if (reverse && seen.count(key)) return SQLITE_DONE;  // met the rows read forwards
        auto kind = prefKindFromName(columnText(statement.get(), 1));
        sqlite3_value* value = sqlite3_column_value(statement.get(), 2);
        if (!kind || !storedValueFits(sqlite3_value_type(value), *kind)) continue;
        seen.insert(key);
        rows.push_back({key, prefKindName(*kind), sqlite::Value(sqlite3_value_dup(value))});
    }
    return rc;
}

void readCopy(const std::string& copy, Recovered& result) {
    sqlite3* raw = nullptr;
    std::string uri = "file:" + copy + "?mode=ro";
    int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite::Connection db(raw);
    if (rc != SQLITE_OK) {
        result.problem = std::string("cannot open the copy: ") + sqlite3_errstr(rc);
        return;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    // Lets SQLite read a file shorter than its header says, as far as it goes.
    sqlite::execute(db.get(), "PRAGMA writable_schema = ON");
    std::set<std::string> seen;
    rc = readRows(db.get(), false, result.rows, seen);
    if (rc == SQLITE_DONE) {
        result.complete = true;
        return;
    }
    result.problem = sqlite3_errmsg(db.get());
    // Past the damage, reading from the other end finds what lies beyond it.
    readRows(db.get(), true, result.rows, seen);
}

}  // namespace

Recovered recoverRows(const std::optional<std::string>& storeFile, const std::optional<std::string>& logFile) {
    Recovered result;
    ScratchCopy scratch;
    if (!scratch.ok()) {
        result.problem = "no scratch directory to read a copy in";
        return result;
    }
    std::error_code ec;
    bool haveStore = storeFile && fs::is_regular_file(*storeFile, ec) && fs::file_size(*storeFile, ec) > 0;
    bool haveLog = logFile && fs::is_regular_file(*logFile, ec) && fs::file_size(*logFile, ec) > 0;
    if (haveLog && !copyBytes(*logFile, scratch.store() + "-wal", -1)) {
        result.problem = "the write-ahead log cannot be read";
        haveLog = false;
    }
    bool copied = haveStore ? copyStore(*storeFile, scratch.store())
                            : haveLog && writeBlankStore(scratch.store(), logPageSize(*logFile).value_or(kFallbackPageSize));
    if (!copied) {
        if (result.problem.empty()) result.problem = haveStore ? "the store file cannot be read" : "there is nothing to read";
        return result;
    }

    readCopy(scratch.store(), result);
    return result;
}

RecoveredFromLog recoverFromDamagedLog(const std::string& storeFile, const std::string& logFile) {
    RecoveredFromLog result;
    ScratchCopy scratch;
    auto pageSize = storePageSize(storeFile);
    if (!scratch.ok() || !pageSize || !copyStore(storeFile, scratch.store())) {
        result.stopped = "the store it belongs to cannot be copied";
        return result;
    }
    LogFrames frames = applyCommittedFrames(logFile, scratch.store(), *pageSize);
    result.commits = frames.commits;
    result.stopped = frames.stopped;
    if (frames.commits > 0) readCopy(scratch.store(), result.recovered);
    return result;
}

namespace {

// Inserts the rows in the open transaction and commits it; any failure rolls it back and
// returns nullopt with the reason. Returns how many rows the statement really wrote.
std::optional<size_t> insertAndCommit(sqlite3* db, sqlite::Statement& insert, const std::vector<RecoveredRow>& rows,
                                      std::string& error) {
    size_t written = 0;
    bool ok = true;
    for (const RecoveredRow& row : rows) {
        sqlite3_reset(insert.get());
        sqlite3_bind_text(insert.get(), 1, row.key.data(), int(row.key.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert.get(), 2, row.kind.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_value(insert.get(), 3, row.value.get());
        if (sqlite3_step(insert.get()) != SQLITE_DONE) {
            error = sqlite3_errmsg(db);  // before the reset, which may clear it
            ok = false;
            break;
        }
        written += size_t(sqlite3_changes(db));
    }
    sqlite3_reset(insert.get());
    if (ok) {
        if (sqlite::execute(db, "COMMIT") == SQLITE_OK) return written;
        error = sqlite3_errmsg(db);
    }
    sqlite::execute(db, "ROLLBACK");
    return std::nullopt;
}

}  // namespace

bool replaceWithRecoveredRows(sqlite3* db, const std::vector<RecoveredRow>& rows, std::string& error) {
    sqlite::Statement insert = sqlite::prepare(db, "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", error);
    if (!insert) return false;
    if (sqlite::execute(db, "BEGIN IMMEDIATE") != SQLITE_OK || sqlite::execute(db, "DELETE FROM prefs") != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        sqlite::execute(db, "ROLLBACK");
        return false;
    }
    return insertAndCommit(db, insert, rows, error).has_value();
}

std::optional<size_t> writeRecoveredRows(sqlite3* db, const std::vector<RecoveredRow>& rows, std::string& error) {
    if (rows.empty()) return 0;
    sqlite::Statement insert = sqlite::prepare(
        db, "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) DO NOTHING", error);
    if (!insert) return std::nullopt;
    if (sqlite::execute(db, "BEGIN IMMEDIATE") != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return std::nullopt;
    }
    return insertAndCommit(db, insert, rows, error);
}

}  // namespace platform
