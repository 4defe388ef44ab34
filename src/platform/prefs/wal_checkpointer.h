#pragma once
// Copies the store's write-ahead log back into the database file on a thread of its
// own, so that no write made during a frame waits for a checkpoint.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/prefs/store_opening.h"

namespace platform {

class WalCheckpointer {
public:
    WalCheckpointer(std::string path, StoreSync sync);
    ~WalCheckpointer();  // stops the thread and waits for it
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Asks for a checkpoint soon; starts the thread on the first request. Cheap enough
    // to call after every write.
    void request();
    void stop();
    int checkpointsDone() const { return done_.load(); }
    // Nothing asked for or running, and the last pass copied every frame of the log: the
    // next write starts the log over. For tests, which must not time a checkpoint.
    bool caughtUp();

private:
    void run();
    // Returns whether every frame of the log it saw is now in the database file.
    bool checkpoint(sqlite3* db);

    std::string path_;
    StoreSync sync_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool running_ = false;  // a pass is under way (guarded by mutex_)
    bool stopping_ = false;
    std::atomic<bool> lastPassCaughtUp_{false};
    std::atomic<bool> pending_{false};
    std::atomic<int> done_{0};
    bool reportedFailure_ = false;
};

}  // namespace platform
