/*
 * Stores typed preferences through cached SQLite statements, with a kind name kept beside the
 * value. Setters go through write(), which falls back to a replacing statement when the first one
 * changes nothing; getters go through findValue(), which accepts a row only if both its marked
 * kind and its stored type suit. A failed write or delete sets lastError_ and marks an open batch
 * as failed, so later ones in it are refused. For a store on disk, a commit hook wakes the
 * checkpointer once the log is long enough.
 */
#include "platform/prefs/sqlite_prefs.h"

#include <cmath>
#include <limits>
#include <new>

#include "platform/log.h"
#include "platform/prefs/pref_text.h"
#include "platform/prefs/store_file.h"
#include "platform/prefs/wal_checkpointer.h"

namespace platform {
namespace {

std::string quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

void bindKey(sqlite3_stmt* statement, std::string_view key) {
    // The text stays alive for the whole use of the statement, so SQLite need not copy it.
    sqlite3_bind_text(statement, 1, key.data(), int(key.size()), SQLITE_STATIC);
}

std::string columnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its length, because this call may convert the value and
    // sqlite3_column_bytes then counts the converted form. SQL NULL gives a null pointer, hence an
    // empty string.
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// "an int", "a float", "a text", for log lines.
std::string withArticle(std::optional<PrefKind> kind) {
    if (!kind) return "a value of unknown kind";
    return std::string(*kind == PrefKind::Int ? "an " : "a ") + prefKindName(*kind);
}

std::optional<PrefKind> columnKind(sqlite3_stmt* statement, int column) {
    return prefKindFromName(columnText(statement, column));
}

// Floats are bound as the exact double of the float; SQLite turns a NaN into NULL,
// which a float key reads back as NaN.
float columnFloat(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return float(sqlite3_column_double(statement, column));
}

// Call this before reading the column as another type: sqlite3_column_type is undefined after a
// conversion.
bool valueFitsKind(sqlite3_stmt* statement, int column, PrefKind kind) {
    return storedValueFits(sqlite3_column_type(statement, column), kind);
}

std::string valueText(sqlite3_stmt* statement, int column, PrefKind kind) {
    switch (kind) {
        // Printed at SQLite's 64-bit width, so entries() shows 3000000000 in full where getInt()
        // returns its fallback.
        case PrefKind::Int: return std::to_string(sqlite3_column_int64(statement, column));
        case PrefKind::Float: return formatPrefFloat(columnFloat(statement, column));
        case PrefKind::Text: return columnText(statement, column);
    }
    return {};
}

}  // namespace

SqlitePrefs::SqlitePrefs(OpenedStore store, std::string path, const Options& options)
    : store_(std::move(store)), path_(std::move(path)), checkpointAfterPages_(options.checkpointAfterPages) {
    if (inMemory()) return;
    // Created before the hook is installed, because onWalCommit() uses the pointer without a null
    // check.
    checkpointer_ = std::make_unique<WalCheckpointer>(path_, options.sync);
    // Checkpoints leave this connection: a commit only notes how long the log has grown.
    sqlite3_wal_autocheckpoint(store_.db.get(), 0);
    // Has to follow sqlite3_wal_autocheckpoint: both use the connection's single hook slot, so the
    // reverse order would remove this hook. SQLite keeps `this`, so the object must stay at one
    // address.
    sqlite3_wal_hook(store_.db.get(), &SqlitePrefs::onWalCommit, this);
    // An unbroken stream of writes keeps even a background checkpoint from catching up, so
    // the log grows until the stream pauses; when it then starts over it shrinks back to this.
    std::string limit = "PRAGMA journal_size_limit = " + std::to_string(int64_t(checkpointAfterPages_) * 4096);
    // The default 1000 pages give 1000 * 4096 = 4096000 bytes; widening before the multiplication
    // keeps 524288 pages or more from overflowing an int.
    sqlite::execute(store_.db.get(), limit.c_str());
}

// Stops background work while the connection is still open: store_ is declared before
// checkpointer_, so it is destroyed after it.
SqlitePrefs::~SqlitePrefs() {
    if (checkpointer_) checkpointer_->stop();
}

// SQLite calls this on the committing thread with the log's current length in pages. At a
// threshold of 1000, a commit that leaves 999 pages asks for nothing and one that leaves 1000
// makes a request. Any result but SQLITE_OK would surface as an error from the statement that
// committed.
int SqlitePrefs::onWalCommit(void* self, sqlite3*, const char*, int pages) {
    auto* prefs = static_cast<SqlitePrefs*>(self);
    if (pages >= prefs->checkpointAfterPages_) prefs->checkpointer_->request();
    return SQLITE_OK;
}

int SqlitePrefs::checkpointsDone() const { return checkpointer_ ? checkpointer_->checkpointsDone() : 0; }
bool SqlitePrefs::checkpointCaughtUp() const { return checkpointer_ && checkpointer_->caughtUp(); }

// Runs one storing statement, whose parameters must be key, kind name and value in that order.
// True means only that the statement finished; it may have changed no row, which write() checks. A
// failure inside a batch dooms the whole batch through failBatch().
template <class BindValue>
bool SqlitePrefs::step(const sqlite::Statement& statement, std::string_view key, PrefKind kind, BindValue bindValue) {
    if (refusedByFailedBatch("store", key)) return false;
    int rc = 0;
    {
        sqlite::StatementUse use(statement);
        bindKey(use.get(), key);
        sqlite3_bind_text(use.get(), 2, prefKindName(kind), -1, SQLITE_STATIC);
        bindValue(use.get(), 3);
        rc = use.step();  // outside a batch, one statement is its own durable commit
    }
    if (rc == SQLITE_DONE) return true;
    lastError_ = sqlite3_errmsg(store_.db.get());
    log::error("prefs: could not store " + quoted(key) + ": " + lastError_);
    failBatch("storing " + quoted(key) + " failed: " + lastError_);
    return false;
}

template <class BindValue>
bool SqlitePrefs::write(std::string_view key, PrefKind kind, BindValue bindValue) {
    if (!step(store_.statements.write, key, kind, bindValue)) return false;
    // Read before another write runs on this connection, since the count belongs to the latest
    // one. For setInt on a key holding text it is 0, so kindOf() supplies the log wording and the
    // second statement stores the int.
    if (sqlite3_changes(store_.db.get()) > 0) return true;
    // The key holds another kind. Each key has one kind in the game, so what is stored
    // is not the game's value (an edited or damaged store): the write replaces it.
    std::optional<PrefKind> held = kindOf(key);
    warnOnce(key, "prefs: " + quoted(key) + " held " + withArticle(held) + "; replacing it with " + withArticle(kind));
    return step(store_.statements.replace, key, kind, bindValue);
}

bool SqlitePrefs::setInt(std::string_view key, int32_t value) {
    return write(key, PrefKind::Int, [value](sqlite3_stmt* s, int column) { sqlite3_bind_int(s, column, value); });
}

bool SqlitePrefs::setFloat(std::string_view key, float value) {
    return write(key, PrefKind::Float, [value](sqlite3_stmt* s, int column) {
        if (std::isnan(value))
            sqlite3_bind_null(s, column);
        else
            sqlite3_bind_double(s, column, double(value));
    });
}

bool SqlitePrefs::setString(std::string_view key, std::string_view value) {
    return write(key, PrefKind::Text, [value](sqlite3_stmt* s, int column) {
        sqlite3_bind_text(s, column, value.data(), int(value.size()), SQLITE_STATIC);
    });
}

// Reads and writes share the set, so a key already reported by a getter is later replaced without
// a second line.
void SqlitePrefs::warnOnce(std::string_view key, const std::string& line) const {
    if (!warnedKeys_.insert(std::string(key)).second) return;
    log::warning(line);
}

// Expects the kind in column 0 and the value in column 1. On true the row is still current, so the
// caller must read the value before `use` ends. An absent key returns false silently, while a read
// error is logged every time. `fallbackText` serves only the log lines.
bool SqlitePrefs::findValue(const sqlite::StatementUse& use, std::string_view key, PrefKind wanted,
                            std::string_view fallbackText) const {
    bindKey(use.get(), key);
    int rc = use.step();
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        log::error("prefs: could not read " + quoted(key) + ": " + sqlite3_errmsg(store_.db.get()) +
                   "; using the default " + std::string(fallbackText));
        return false;
    }
    std::optional<PrefKind> held = columnKind(use.get(), 0);
    if (held == wanted && valueFitsKind(use.get(), 1, wanted)) return true;
    std::string what = held == wanted ? std::string("a value marked ") + prefKindName(wanted) + " that is not one"
                                      : withArticle(held);
    warnOnce(key, "prefs: read " + quoted(key) + " as " + withArticle(wanted) + " but it holds " + what +
                      "; treating it as absent and using the default " + std::string(fallbackText));
    return false;
}

int32_t SqlitePrefs::getInt(std::string_view key, int32_t fallback) const {
    // The getters, kindOf() and hasKey() share this statement, so none of them may be called while
    // `use` is alive: the inner use would reset this row.
    sqlite::StatementUse use(store_.statements.read);
    if (!findValue(use, key, PrefKind::Int, std::to_string(fallback))) return fallback;
    sqlite3_int64 value = sqlite3_column_int64(use.get(), 1);
    // Without this check the cast would silently change the number: 4294967297 would come back as
    // 1.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        warnOnce(key, "prefs: " + quoted(key) + " holds " + std::to_string(value) +
                          ", beyond a 32-bit int; using the default " + std::to_string(fallback));
        return fallback;
    }
    return int32_t(value);
}

float SqlitePrefs::getFloat(std::string_view key, float fallback) const {
    sqlite::StatementUse use(store_.statements.read);
    if (!findValue(use, key, PrefKind::Float, formatPrefFloat(fallback))) return fallback;
    return columnFloat(use.get(), 1);
}

std::string SqlitePrefs::getString(std::string_view key, std::string_view fallback) const {
    sqlite::StatementUse use(store_.statements.read);
    if (!findValue(use, key, PrefKind::Text, quoted(fallback))) return std::string(fallback);
    // The string is copied out before `use` is destroyed, as SQLite's buffer does not survive the
    // reset.
    return columnText(use.get(), 1);
}

// Reports the marked kind without checking that the value fits it, so a key can have a kind here
// and still read as absent. An absent key, an unknown kind name and a read error all give nullopt.
std::optional<PrefKind> SqlitePrefs::kindOf(std::string_view key) const {
    sqlite::StatementUse use(store_.statements.read);
    bindKey(use.get(), key);
    int rc = use.step();
    if (rc == SQLITE_ROW) return columnKind(use.get(), 0);
    if (rc != SQLITE_DONE)
        log::error("prefs: could not look up " + quoted(key) + ": " + sqlite3_errmsg(store_.db.get()));
    return std::nullopt;
}

// True for any row under the key, even one the getters reject; a read error counts as absent.
bool SqlitePrefs::hasKey(std::string_view key) const {
    sqlite::StatementUse use(store_.statements.read);
    bindKey(use.get(), key);
    int rc = use.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        log::error("prefs: could not look up " + quoted(key) + ": " + sqlite3_errmsg(store_.db.get()));
    return rc == SQLITE_ROW;
}

bool SqlitePrefs::deleteKey(std::string_view key) {
    if (refusedByFailedBatch("delete", key)) return false;
    sqlite::StatementUse use(store_.statements.remove);
    bindKey(use.get(), key);
    // Deleting a key that does not exist also finishes with SQLITE_DONE and returns true.
    if (use.step() == SQLITE_DONE) return true;
    lastError_ = sqlite3_errmsg(store_.db.get());
    log::error("prefs: could not delete " + quoted(key) + ": " + lastError_);
    failBatch("deleting " + quoted(key) + " failed: " + lastError_);
    return false;
}

std::vector<PrefEntry> SqlitePrefs::entries() const {
    std::vector<PrefEntry> result;
    sqlite::StatementUse use(store_.statements.list);
    int rc;
    while ((rc = use.step()) == SQLITE_ROW) {
        std::optional<PrefKind> kind = columnKind(use.get(), 1);
        if (!kind || !valueFitsKind(use.get(), 2, *kind)) continue;  // read as absent
        result.push_back({columnText(use.get(), 0), *kind, valueText(use.get(), 2, *kind)});
    }
    // After a read error the entries gathered so far are still returned, so the list may be
    // partial.
    if (rc != SQLITE_DONE) log::error(std::string("prefs: could not list the store: ") + sqlite3_errmsg(store_.db.get()));
    return result;
}

}  // namespace platform
