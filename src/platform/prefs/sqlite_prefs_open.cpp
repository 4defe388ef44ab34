// How the store is opened when its files are not as the game left them: what is moved
// aside, what is recovered, and what the game plays on meanwhile.
#include <filesystem>
#include <new>

#include "platform/log.h"
#include "platform/prefs/sqlite_prefs.h"
#include "platform/prefs/store_checks.h"
#include "platform/prefs/store_file.h"
#include "platform/prefs/store_recovery.h"

namespace platform {
namespace {

// `count` is passed separately because the number of keys added can differ from the number of rows
// in `recovered`. One key gives "recovered 1 key", zero gives "recovered 0 keys".
std::string keysRecovered(size_t count, const Recovered& recovered) {
    std::string text = "recovered " + std::to_string(count) + (count == 1 ? " key" : " keys");
    if (!recovered.complete && !recovered.problem.empty()) text += " (reading stopped at: " + recovered.problem + ")";
    return text;
}

// A log SQLite would delete (no store beside it) or ignore (damaged header) is moved
// aside before SQLite sees it. Rows recovered from an orphaned log go into `carried`; the
// whole record as of the last commit read back from a log with a damaged header goes into
// `replacement`. False if the log could not be moved, so the store must not be opened.
bool keepLogAside(const std::string& path, std::vector<RecoveredRow>& carried,
                  std::optional<std::vector<RecoveredRow>>& replacement) {
    LogCheck check = checkWriteAheadLog(path);
    if (check.problem == LogProblem::None) return true;
    std::string moveError;
    bool orphaned = check.problem == LogProblem::Orphaned;
    // The two calls return different paths. For an orphaned log it is the store's new name, with
    // the log beside it under "-wal"; for a damaged header it is the log's own new name, and the
    // store file stays in place to be opened.
    std::optional<std::string> aside = orphaned ? moveStoreAside(path, moveError) : moveLogAside(path, moveError);
    if (!aside) {
        log::error("prefs: store " + path + ": " + check.reason + ", and it could not be moved aside (" + moveError +
                   "); leaving it untouched and keeping preferences in memory for this run");
        return false;
    }
    if (orphaned) {
        std::string asideLog = *aside + "-wal";
        Recovered recovered = recoverRows(std::nullopt, asideLog);
        log::error("prefs: store " + path + ": " + check.reason + "; kept the log as " + asideLog + " and " +
                   keysRecovered(recovered.rows.size(), recovered) + " from it into a fresh store");
        for (auto& row : recovered.rows) carried.push_back(std::move(row));
        return true;
    }
    RecoveredFromLog fromLog = recoverFromDamagedLog(path, *aside);
    // Both conditions matter because these rows replace the store's content instead of being
    // merged into it: a partial set would lose keys that the checkpointed store still holds.
    if (fromLog.commits > 0 && fromLog.recovered.complete) {
        log::error("prefs: store " + path + ": " + check.reason + "; kept the log as " + *aside + " and read back its " +
                   std::to_string(fromLog.commits) + (fromLog.commits == 1 ? " commit" : " commits") +
                   " whose frames check out (" + std::to_string(fromLog.recovered.rows.size()) + " keys)" +
                   (fromLog.stopped.empty() ? "" : "; the frames after them were not read: " + fromLog.stopped));
        replacement = std::move(fromLog.recovered.rows);
        return true;
    }
    const std::string why = fromLog.commits > 0 ? "the store with them applied cannot be read whole: " + fromLog.recovered.problem
                                                : fromLog.stopped;
    log::error("prefs: store " + path + ": " + check.reason + "; kept the log as " + *aside +
               " (its writes cannot be read back: " + why + ") and opening the store as last checkpointed");
    return true;
}

}  // namespace

std::unique_ptr<SqlitePrefs> SqlitePrefs::open(const std::string& path) { return open(path, defaultOptions()); }

// The log is checked first, since opening the store is what would make SQLite drop it. A store
// that opens is used directly. A damaged one is moved aside, and a fresh one is opened at the same
// path and filled with the recovered rows. Whatever still cannot be opened for writing ends in a
// memory store holding what could be read, with notSavedReason_ saying why.
std::unique_ptr<SqlitePrefs> SqlitePrefs::open(const std::string& path, const Options& options) {
    std::vector<RecoveredRow> carried;
    std::optional<std::vector<RecoveredRow>> replacement;
    if (!keepLogAside(path, carried, replacement)) {
        auto prefs = openInMemory();
        prefs->notSavedReason_ = "the store's write-ahead log could not be moved aside";
        return prefs;
    }
    OpenedStore store = openStoreFile(path, options.sync);
    if (store.outcome == OpenedStore::Outcome::Damaged) {
        std::string moveError;
        std::optional<std::string> aside = moveStoreAside(path, moveError);
        if (!aside) {
            log::error("prefs: store " + path + " is damaged (" + store.reason + ") and could not be moved aside (" +
                       moveError + "); leaving it untouched and keeping preferences in memory for this run");
            auto prefs = openInMemory();
            prefs->notSavedReason_ = "the damaged store could not be moved aside";
            return prefs;
        }
        Recovered recovered = recoverRows(*aside, *aside + "-wal");
        // Saved now because the next line overwrites `store` and its reason.
        std::string damage = store.reason;
        store = openStoreFile(path, options.sync);
        if (store.outcome == OpenedStore::Outcome::Ready) {
            // Plain new, because the constructor is private and std::make_unique cannot reach it.
            auto prefs = std::unique_ptr<SqlitePrefs>(new SqlitePrefs(std::move(store), path, options));
            // absorb() counts only keys the store did not hold yet, so the sum has no duplicates:
            // with a and b carried and b and c recovered, it is 3.
            size_t added = prefs->absorb(carried) + prefs->absorb(recovered.rows);
            log::error("prefs: store " + path + " is damaged (" + damage + "); moved it to " + *aside + ", " +
                       keysRecovered(added, recovered) + " into a fresh store");
            return prefs;
        }
        log::error("prefs: store " + path + " is damaged (" + damage + "); moved it to " + *aside);
        // No fresh store could be opened either, so the recovered rows join `carried` and reach
        // the memory store below.
        for (auto& row : recovered.rows) carried.push_back(std::move(row));
    }
    if (store.outcome == OpenedStore::Outcome::Ready) {
        std::string error;
        // Done on the bare connection, before a store object exists that could hand out the older
        // values. If it fails, the store is still opened and used.
        if (replacement && !replaceWithRecoveredRows(store.db.get(), *replacement, error))
            log::error("prefs: could not write the keys read back from the log into the store (" + error +
                       "); it goes on as last checkpointed");
        auto prefs = std::unique_ptr<SqlitePrefs>(new SqlitePrefs(std::move(store), path, options));
        // Here `carried` can hold only rows from an orphaned log, because the damaged path has
        // either returned or left a store that is not ready.
        prefs->absorb(carried);
        return prefs;
    }

    // Cannot write is not damage: the file stays exactly as it is, and the game plays on
    // what it can read of it, keeping nothing.
    auto prefs = openInMemory();
    // Replaces the general reason set by openInMemory() with the actual cause.
    prefs->notSavedReason_ = "the store at " + path + " cannot be written (" + store.reason + ")";
    std::error_code ec;
    // The error_code overload does not throw; a missing file, a directory or a failed query gives
    // false and leads to the last branch, where only carried rows are available.
    if (std::filesystem::is_regular_file(path, ec)) {
        // The log is read too, since it may hold commits not yet copied into the store file.
        Recovered readable = recoverRows(path, path + "-wal");
        size_t added = prefs->absorb(carried) + prefs->absorb(readable.rows);
        if (readable.complete) {
            log::warning("prefs: cannot write the store " + path + " (" + store.reason +
                         "); it is not damaged and is left as it is. Playing on a read-only copy of its " +
                         std::to_string(added) + " keys: nothing changed in this run will be saved");
            return prefs;
        }
        log::error("prefs: cannot write the store " + path + " (" + store.reason +
                   ") nor read all of it (" + readable.problem + "); it is left as it is. Playing on the " +
                   std::to_string(added) + " keys read from it, in memory: nothing changed in this run will be saved");
        return prefs;
    }
    prefs->absorb(carried);
    log::error("prefs: cannot use a store at " + path + " (" + store.reason +
               "); keeping preferences in memory for this run, nothing will be saved");
    return prefs;
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::openInMemory() {
    OpenedStore store = openMemoryStore();
    if (store.outcome != OpenedStore::Outcome::Ready) throw std::bad_alloc();  // SQLite fails here only without memory
    // The empty path is what makes inMemory() true, so the constructor returns before it creates a
    // checkpointer or installs the commit hook.
    auto prefs = std::unique_ptr<SqlitePrefs>(new SqlitePrefs(std::move(store), {}, defaultOptions()));
    prefs->notSavedReason_ = "the store lives in memory";
    return prefs;
}

// Writes straight through the connection, bypassing the setters and their batch checks. A failure
// is logged and returned as 0, the same as when every key was already present, so opening goes on
// without those rows.
size_t SqlitePrefs::absorb(const std::vector<RecoveredRow>& rows) {
    std::string error;
    std::optional<size_t> added = writeRecoveredRows(store_.db.get(), rows, error);
    if (added) return *added;
    log::error("prefs: could not write the " + std::to_string(rows.size()) + " recovered keys into the store: " + error);
    return 0;
}

}  // namespace platform
