#include "platform/prefs/wal_checkpointer.h"

#include <chrono>
#include <system_error>

#include "platform/log.h"

namespace platform {
namespace {

// A checkpoint that readers in another process keep from finishing is not retried
// sooner than this.
constexpr auto kRetrySpacing = std::chrono::milliseconds(20);

}  // namespace

WalCheckpointer::WalCheckpointer(std::string path, StoreSync sync) : path_(std::move(path)), sync_(sync) {}

WalCheckpointer::~WalCheckpointer() { stop(); }

void WalCheckpointer::request() {
    if (pending_.exchange(true)) return;  // already asked, nothing to do on the writer's side
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    requested_ = true;
    if (!thread_.joinable()) {
        // Called from inside an SQLite commit, so nothing may be thrown from here.
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error& error) {
            log::warning(std::string("prefs: cannot start the checkpoint thread (") + error.what() +
                         "); the write-ahead log will only shrink at exit");
            return;  // pending_ stays set, so this is not retried on every write
        }
    }
    wake_.notify_one();
}

bool WalCheckpointer::caughtUp() {
    std::lock_guard lock(mutex_);
    return !requested_ && !running_ && !pending_.load() && lastPassCaughtUp_.load();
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
        running_ = true;
        lock.unlock();
        pending_.store(false);
        bool caughtUp = checkpoint(db.get());
        lastPassCaughtUp_.store(caughtUp);
        lock.lock();
        running_ = false;
        if (!caughtUp) wake_.wait_for(lock, kRetrySpacing, [this] { return stopping_; });
    }
}

bool WalCheckpointer::checkpoint(sqlite3* db) {
    int logFrames = 0;
    int copiedFrames = 0;
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    if (rc == SQLITE_OK) {
        done_.fetch_add(1);
        // Writes made meanwhile ask again; frames held back by a reader need a pause first.
        return copiedFrames >= logFrames;
    }
    if (rc != SQLITE_BUSY && !reportedFailure_) {  // busy: another checkpoint is running
        log::warning("prefs: background checkpoint of " + path_ + " failed: " + sqlite3_errmsg(db));
        reportedFailure_ = true;
    }
    return false;
}

}  // namespace platform
