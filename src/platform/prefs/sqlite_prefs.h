#pragma once
// The preference store on an SQLite database in the data directory. Each write is
// its own transaction in write-ahead-log mode and is durable when it returns; a batch
// is one transaction. A background thread checkpoints the log. Use one store object
// from one thread.
#include <memory>
#include <set>
#include <string>

#include "platform/prefs/prefs.h"
#include "platform/prefs/store_opening.h"

namespace platform {

class WalCheckpointer;
struct RecoveredRow;

class SqlitePrefs final : public Prefs {
public:
    struct Options {
        StoreSync sync;
        // Write-ahead-log size (in pages) that wakes the background checkpoint.
        int checkpointAfterPages;
    };
    static Options defaultOptions() { return {StoreSync::Normal, 1000}; }

    // Opens the store at `path`, creating it if absent. A damaged file (or a write-ahead
    // log SQLite would drop) is moved aside, what can be read from it is recovered, and a
    // fresh store started. A store that cannot be written (read-only, locked, full disk)
    // is left as it is and the game plays on a copy of it in memory. Each of these logs
    // one line saying which it was; the result is never null.
    static std::unique_ptr<SqlitePrefs> open(const std::string& path);
    static std::unique_ptr<SqlitePrefs> open(const std::string& path, const Options& options);
    static std::unique_ptr<SqlitePrefs> openInMemory();
    // Why this store keeps nothing on disk when it lives in memory (empty otherwise).
    const std::string& notSavedReason() const { return notSavedReason_; }

    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    bool setInt(std::string_view key, int32_t value) override;
    bool setFloat(std::string_view key, float value) override;
    bool setString(std::string_view key, std::string_view value) override;

    int32_t getInt(std::string_view key, int32_t fallback = 0) const override;
    float getFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string getString(std::string_view key, std::string_view fallback = {}) const override;

    bool hasKey(std::string_view key) const override;
    bool deleteKey(std::string_view key) override;
    std::optional<PrefKind> kindOf(std::string_view key) const override;
    std::vector<PrefEntry> entries() const override;
    std::string lastError() const override { return lastError_; }

    // The store file, or empty when the store lives in memory.
    const std::string& path() const { return path_; }
    bool inMemory() const { return path_.empty(); }
    // Background checkpoints finished so far (for tests and benchmarks).
    int checkpointsDone() const;
    // Whether the background checkpoint has copied the whole log back and nothing more is
    // asked of it (for tests: the next write then starts the log over).
    bool checkpointCaughtUp() const;

    // Whether a batch is open (for tests).
    bool inBatch() const { return batchDepth_ > 0; }

protected:
    bool beginBatch() override;
    bool finishBatch(bool keep) override;

private:
    SqlitePrefs(OpenedStore store, std::string path, const Options& options);
    static int onWalCommit(void* self, sqlite3* db, const char* schema, int pages);

    template <class BindValue>
    bool write(std::string_view key, PrefKind kind, BindValue bindValue);
    template <class BindValue>
    bool step(const sqlite::Statement& statement, std::string_view key, PrefKind kind, BindValue bindValue);
    // Steps the read statement for `key`; true with the row current when the key holds
    // `wanted`. A value of another kind counts as absent: logged once per key, and the
    // read gets its default.
    bool findValue(const sqlite::StatementUse& use, std::string_view key, PrefKind wanted,
                   std::string_view fallbackText) const;
    // Logs a line about `key` only the first time this store has something to say about it.
    void warnOnce(std::string_view key, const std::string& line) const;

    // Inside a batch that has failed every write is refused; true (logged) when `what` is.
    bool refusedByFailedBatch(std::string_view what, std::string_view key);
    // A write or delete inside a batch failed: the whole batch is dropped at its end.
    void failBatch(const std::string& why);
    bool rollBack();

    // Adds recovered rows the store does not hold yet; returns how many it added.
    size_t absorb(const std::vector<RecoveredRow>& rows);

    OpenedStore store_;
    std::string notSavedReason_;
    std::string path_;
    int checkpointAfterPages_ = 0;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    mutable std::set<std::string, std::less<>> warnedKeys_;
    std::string lastError_;
    int batchDepth_ = 0;
    std::string batchFailure_;  // why the open batch will keep nothing; empty while it is sound
};

}  // namespace platform
