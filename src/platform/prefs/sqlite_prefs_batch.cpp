// Batches: one SQLite transaction for the outermost batch; nested batches join it.
#include "platform/log.h"
#include "platform/prefs/sqlite_prefs.h"

namespace platform {

bool SqlitePrefs::beginBatch() {
    if (batchDepth_++ > 0) return batchFailure_.empty();
    // IMMEDIATE takes the write lock now, so a store another program holds fails here,
    // before any of the batch's writes, rather than at the commit.
    if (sqlite::execute(store_.db.get(), "BEGIN IMMEDIATE") == SQLITE_OK) return true;
    lastError_ = sqlite3_errmsg(store_.db.get());
    batchFailure_ = "it could not start: " + lastError_;
    log::error("prefs: a batch of writes could not start (" + lastError_ + "); none of its writes will be stored");
    return false;
}

bool SqlitePrefs::finishBatch(bool keep) {
    if (batchDepth_ == 0) {
        log::error("prefs: a batch ended that was never begun");
        return false;
    }
    if (!keep && batchFailure_.empty())
        batchFailure_ = batchDepth_ > 1 ? "a batch inside it was dropped" : "it was dropped before its commit";
    // (A failure already recorded stays the reason: it is the first thing that went wrong.)
    if (--batchDepth_ > 0) return keep && batchFailure_.empty();

    std::string failure = std::move(batchFailure_);
    batchFailure_.clear();
    if (failure.empty()) {
        if (sqlite::execute(store_.db.get(), "COMMIT") == SQLITE_OK) return true;
        lastError_ = sqlite3_errmsg(store_.db.get());
        failure = "its commit failed: " + lastError_;
    }
    rollBack();
    // Dropping a batch on purpose (an early return) is no fault; a failure is.
    if (keep) log::error("prefs: a batch of writes was not stored: " + failure + "; none of its writes were kept");
    else log::info("prefs: a batch of writes was not stored: " + failure + "; none of its writes were kept");
    return false;
}

bool SqlitePrefs::rollBack() {
    // A failed write may already have ended the transaction (SQLite rolls back by itself
    // on a full disk or an I/O error).
    if (sqlite3_get_autocommit(store_.db.get())) return true;
    if (sqlite::execute(store_.db.get(), "ROLLBACK") == SQLITE_OK) return true;
    log::error(std::string("prefs: could not roll back a batch of writes: ") + sqlite3_errmsg(store_.db.get()));
    return false;
}

void SqlitePrefs::failBatch(const std::string& why) {
    if (batchDepth_ > 0 && batchFailure_.empty()) batchFailure_ = why;
}

bool SqlitePrefs::refusedByFailedBatch(std::string_view what, std::string_view key) {
    if (batchDepth_ == 0 || batchFailure_.empty()) return false;
    lastError_ = "the batch of writes it belongs to has failed (" + batchFailure_ + ")";
    log::error("prefs: did not " + std::string(what) + " \"" + std::string(key) + "\": " + lastError_);
    return true;
}

}  // namespace platform
