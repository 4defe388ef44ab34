#include "platform/prefs/wal_checkpointer.h"

#include <chrono>

#include "platform/log.h"

namespace platform {
namespace {

// A checkpoint that readers in another process keep from finishing is not retried
// more often than this.
constexpr auto kMinimumSpacing = std::chrono::milliseconds(20);

}  // namespace

WalCheckpointer::WalCheckpointer(std::string path, StoreSync sync) : path_(std::move(path)), sync_(sync) {}

WalCheckpointer::~WalCheckpointer() { stop(); }

void WalCheckpointer::request() {
    if (pending_.exchange(true)) return;  // already asked, nothing to do on the writer's side
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    requested_ = true;
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    wake_.notify_one();
}

void WalCheckpointer::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_one();
    }
    if (thread_.joinable()) thread_.join();
}

void WalCheckpointer::run() {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite::Connection db(raw);
    if (rc != SQLITE_OK) {
        log::error("prefs: checkpoint connection to " + path_ + " failed: " +
                   (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)) + "; the write-ahead log will only shrink at exit");
        return;
    }
    // The checkpoint's own syncs follow the store's durability level.
    sqlite::execute(db.get(), syncPragma(sync_));

    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        if (stopping_) break;
        requested_ = false;
        lock.unlock();
        pending_.store(false);
        checkpoint(db.get());
        lock.lock();
        wake_.wait_for(lock, kMinimumSpacing, [this] { return stopping_; });
    }
}

void WalCheckpointer::checkpoint(sqlite3* db) {
    int logFrames = 0;
    int copiedFrames = 0;
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    if (rc == SQLITE_OK) {
        done_.fetch_add(1);
        return;
    }
    if (rc == SQLITE_BUSY) return;  // another checkpoint is running; the next request retries
    if (!reportedFailure_)
        log::warning("prefs: background checkpoint of " + path_ + " failed: " + sqlite3_errmsg(db));
    reportedFailure_ = true;
}

}  // namespace platform
