#pragma once
// The player's preference store: a persistent map from text keys to a 32-bit
// integer, a float or a text. Every read passes the default it wants when the
// key is absent, or holds a value of another kind; every write is durable when it returns.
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
};

const char* prefKindName(PrefKind kind);

}  // namespace platform
