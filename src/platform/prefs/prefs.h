#pragma once
// The player's preference store: a persistent map from text keys to a 32-bit
// integer, a float or a text. Every read passes the default it wants when the
// key is absent, or holds a value of another kind; every write is durable when it returns,
// except inside a `PrefsBatch`, whose writes are kept together or not at all.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class PrefKind { Int, Float, Text };

struct PrefEntry {
    std::string key;
    PrefKind kind;
    std::string value;  // the value as text, for listings and the command line
};

class Prefs {
public:
    virtual ~Prefs() = default;

    // Each write returns whether it was stored; a failure has already been logged.
    virtual bool setInt(std::string_view key, int32_t value) = 0;
    virtual bool setFloat(std::string_view key, float value) = 0;
    virtual bool setString(std::string_view key, std::string_view value) = 0;

    virtual int32_t getInt(std::string_view key, int32_t fallback = 0) const = 0;
    virtual float getFloat(std::string_view key, float fallback = 0.0f) const = 0;
    virtual std::string getString(std::string_view key, std::string_view fallback = {}) const = 0;

    virtual bool hasKey(std::string_view key) const = 0;
    // Whether the key is gone afterwards (true for an absent key too).
    virtual bool deleteKey(std::string_view key) = 0;

    // The kind a key holds, if present.
    virtual std::optional<PrefKind> kindOf(std::string_view key) const = 0;
    // Every entry in key order, for the prefs command and tests.
    virtual std::vector<PrefEntry> entries() const = 0;
    // Why the last failed write or delete failed ("database is locked"), for messages.
    virtual std::string lastError() const { return {}; }

protected:
    friend class PrefsBatch;
    // A batch begins; false when it could not (its writes will then be refused).
    virtual bool beginBatch() = 0;
    // The innermost open batch ends, kept (`keep`) or dropped; true when its writes are
    // kept: stored for the outermost batch, joined to the outer batch for a nested one.
    virtual bool finishBatch(bool keep) = 0;
};

// A group of writes that are stored together or not at all: every write and delete made
// through the store while the batch is open becomes durable at `commit()`, and none of them
// if the batch is dropped without committing (an early return, an exception), if any of
// its writes failed, or if the commit itself fails. Reads inside the batch see its writes.
//
// A batch opened while another is open is part of that one: its writes are kept only when
// the outermost batch commits, and dropping it drops the whole outer batch.
class PrefsBatch {
public:
    explicit PrefsBatch(Prefs& prefs);
    ~PrefsBatch();
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;

    // Whether the batch could start; writes in a batch that did not are refused.
    bool started() const { return started_; }
    // Ends the batch keeping its writes; false (logged by the store) when nothing of it
    // is kept. A second call returns the first one's answer.
    bool commit();

private:
    Prefs& prefs_;
    bool started_ = false;
    bool finished_ = false;
    bool committed_ = false;
};

const char* prefKindName(PrefKind kind);

}  // namespace platform
