#pragma once
// The preference store on an SQLite database in the data directory. Each write is
// its own transaction in write-ahead-log mode and is durable when it returns; a
// background thread checkpoints the log. Use one store object from one thread.
#include <memory>
#include <string>

#include "platform/prefs/prefs.h"
#include "platform/prefs/store_opening.h"

namespace platform {

class WalCheckpointer;

class SqlitePrefs final : public Prefs {
public:
    struct Options {
        StoreSync sync;
        // Write-ahead-log size (in pages) that wakes the background checkpoint.
        int checkpointAfterPages;
    };
    static Options defaultOptions() { return {StoreSync::Normal, 1000}; }

    // Opens the store at `path`, creating it if absent. A damaged file is moved aside
    // and a fresh store started; if no file can be used at all the store lives in
    // memory for this run. Either way there is a log line, and never a null result.
    static std::unique_ptr<SqlitePrefs> open(const std::string& path);
    static std::unique_ptr<SqlitePrefs> open(const std::string& path, const Options& options);
    static std::unique_ptr<SqlitePrefs> openInMemory();

    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    void setInt(std::string_view key, int32_t value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;

    int32_t getInt(std::string_view key, int32_t fallback = 0) const override;
    float getFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string getString(std::string_view key, std::string_view fallback = {}) const override;

    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    std::optional<PrefKind> kindOf(std::string_view key) const override;
    std::vector<PrefEntry> entries() const override;

    // The store file, or empty when the store lives in memory.
    const std::string& path() const { return path_; }
    bool inMemory() const { return path_.empty(); }
    // Background checkpoints finished so far (for tests and benchmarks).
    int checkpointsDone() const;

private:
    SqlitePrefs(OpenedStore store, std::string path, const Options& options);
    static int onWalCommit(void* self, sqlite3* db, const char* schema, int pages);

    template <class BindValue>
    void write(std::string_view key, PrefKind kind, BindValue bindValue);
    // Steps the read statement for `key`; true with the row current when the key holds
    // `wanted`. Logs a read of the wrong kind, naming the default used instead.
    bool findValue(const sqlite::StatementUse& use, std::string_view key, PrefKind wanted,
                   std::string_view fallbackText) const;

    OpenedStore store_;
    std::string path_;
    int checkpointAfterPages_ = 0;
    std::unique_ptr<WalCheckpointer> checkpointer_;
};

}  // namespace platform
