#include "platform/prefs/store_opening.h"

#include <filesystem>

#include "platform/prefs/store_checks.h"
#include "platform/prefs/store_file.h"

namespace platform {
namespace {

using Outcome = OpenedStore::Outcome;

const char* const kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'text')),"
    " value"  // no declared type, so SQLite keeps each value exactly as bound
    ") WITHOUT ROWID";

OpenedStore fail(Outcome outcome, std::string reason) {
    OpenedStore store;
    store.outcome = outcome;
    store.reason = std::move(reason);
    return store;
}

bool isDamage(int extendedCode) {
    int primary = extendedCode & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || extendedCode == SQLITE_IOERR_SHORT_READ;
}

// What keeps a sound store from being used, in the player's terms.
std::string whyUnavailable(int extendedCode) {
    switch (extendedCode & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return "another program holds it locked";
        case SQLITE_CANTOPEN: return "its log and index files cannot be created beside it";
        case SQLITE_READONLY: return "the file or its directory is read-only";
        case SQLITE_FULL: return "the disk is full";
        case SQLITE_PERM: return "no permission";
        default: return "";
    }
}

OpenedStore failFromSqlite(sqlite3* db, int rc, const std::string& doing) {
    std::string reason = doing + ": " + sqlite3_errmsg(db);
    if (isDamage(rc)) return fail(Outcome::Damaged, reason);
    std::string why = whyUnavailable(rc);
    return fail(Outcome::Unavailable, why.empty() ? reason : why + " (" + reason + ")");
}

// SQLite's integrity report spans lines; a log line does not.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    if (text.size() > 200) text = text.substr(0, 200) + "...";
    return text;
}

// Puts the first column of the first row (or an empty text) into `row`; returns the result code.
int firstRowText(sqlite3* db, const char* sql, std::string& row) {
    std::string error;
    sqlite::Statement statement = sqlite::prepare(db, sql, error);
    if (!statement) return sqlite3_extended_errcode(db);
    int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement.get(), 0);
        row = text ? reinterpret_cast<const char*>(text) : "";
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
}

bool prepareStatements(sqlite3* db, PrefsStatements& statements, std::string& error) {
    statements.read = sqlite::prepare(db, "SELECT kind, value FROM prefs WHERE key = ?1", error);
    statements.write = sqlite::prepare(db,
        "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (key) DO UPDATE SET value = excluded.value WHERE kind = excluded.kind",
        error);
    statements.replace = sqlite::prepare(db, "UPDATE prefs SET kind = ?2, value = ?3 WHERE key = ?1", error);
    statements.remove = sqlite::prepare(db, "DELETE FROM prefs WHERE key = ?1", error);
    statements.list = sqlite::prepare(db, "SELECT key, kind, value FROM prefs ORDER BY key", error);
    return statements.read && statements.write && statements.replace && statements.remove && statements.list;
}

// Creates the table if needed and prepares the statements; a table of another shape
// means the file is some other program's database.
OpenedStore finishOpening(sqlite::Connection db) {
    int rc = sqlite::execute(db.get(), kCreateTable);
    if (rc != SQLITE_OK) return failFromSqlite(db.get(), sqlite3_extended_errcode(db.get()), "creating the table");
    OpenedStore store;
    std::string error;
    if (!prepareStatements(db.get(), store.statements, error))
        return fail(Outcome::Damaged, "not a preference store (" + error + ")");
    store.outcome = Outcome::Ready;
    store.db = std::move(db);
    return store;
}

// Reads the whole file once and checks it holds a preference table (or no table yet),
// without writing to it.
OpenedStore checkExistingFile(sqlite3* db) {
    std::string verdict;
    int rc = firstRowText(db, "PRAGMA integrity_check", verdict);
    if (rc != SQLITE_OK) return failFromSqlite(db, rc, "integrity check");
    if (verdict != "ok") return fail(Outcome::Damaged, "integrity check failed: " + oneLine(verdict));

    std::string tables;
    rc = firstRowText(db,
                        "SELECT group_concat(name, ', ') FROM sqlite_schema"
                        " WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
                        tables);
    if (rc != SQLITE_OK) return failFromSqlite(db, rc, "reading the schema");
    PrefsStatements statements;
    std::string error;
    if (!tables.empty() && !prepareStatements(db, statements, error))
        return fail(Outcome::Damaged, "not a preference store (tables " + tables + ": " + error + ")");
    OpenedStore ok;
    ok.outcome = Outcome::Ready;
    return ok;
}

}  // namespace

bool storedValueFits(int sqliteType, PrefKind kind) {
    switch (kind) {
        case PrefKind::Int: return sqliteType == SQLITE_INTEGER;
        case PrefKind::Float: return sqliteType == SQLITE_FLOAT || sqliteType == SQLITE_NULL || sqliteType == SQLITE_INTEGER;
        case PrefKind::Text: return sqliteType == SQLITE_TEXT;
    }
    return false;
}

const char* syncPragma(StoreSync sync) {
    return sync == StoreSync::Full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL";
}

OpenedStore openStoreFile(const std::string& path, StoreSync sync) {
    std::error_code ec;
    auto type = std::filesystem::symlink_status(path, ec).type();
    bool existed = type != std::filesystem::file_type::not_found && !ec;
    if (existed && !std::filesystem::is_regular_file(path, ec))
        return fail(Outcome::Damaged, "it is not a file but a directory or other special entry");
    // An empty file is an empty store: a run killed during its very first open leaves one.
    // (A log beside it has been dealt with before this point.)
    if (existed && storeFileIsEmpty(path)) existed = false;
    if (existed) {
        if (auto cut = storeCutShort(path)) return fail(Outcome::Damaged, *cut);
    }

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    sqlite::Connection db(raw);
    if (rc != SQLITE_OK) {
        std::string reason = std::string("cannot be opened: ") + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        // A file that cannot be opened (no permission, say) is not known to be damaged.
        return fail(existed && isDamage(rc) ? Outcome::Damaged : Outcome::Unavailable, reason);
    }
    // Until the file has passed its checks, closing must not checkpoint or delete its log:
    // a file that fails them is moved aside exactly as it was found.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_extended_result_codes(db.get(), 1);
    // Another copy of the game (or the prefs command) may hold a lock for a moment.
    sqlite3_busy_timeout(db.get(), 2000);
    if (sqlite3_db_readonly(db.get(), "main") == 1) return fail(Outcome::Unavailable, "the file is read-only");

    if (existed) {
        OpenedStore verdict = checkExistingFile(db.get());
        if (verdict.outcome != Outcome::Ready) return verdict;
    }
    std::string mode;
    rc = firstRowText(db.get(), "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return failFromSqlite(db.get(), rc, "switching to write-ahead logging");
    if (mode != "wal") return fail(Outcome::Unavailable, "write-ahead logging is not available (mode " + mode + ")");
    rc = sqlite::execute(db.get(), syncPragma(sync));
    if (rc != SQLITE_OK) return failFromSqlite(db.get(), sqlite3_extended_errcode(db.get()), "setting synchronous");

    OpenedStore store = finishOpening(std::move(db));
    if (store.outcome == Outcome::Ready)
        sqlite3_db_config(store.db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return store;
}

OpenedStore openMemoryStore() {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    sqlite::Connection db(raw);
    if (rc != SQLITE_OK) return fail(Outcome::Unavailable, std::string("in-memory store: ") + sqlite3_errstr(rc));
    return finishOpening(std::move(db));
}

}  // namespace platform
