#pragma once
// Checks of the store's files made before SQLite opens them, for the damage SQLite
// itself would pass over in silence: a file cut short inside its last page (read back
// padded with zeros, so values change), and a write-ahead log it would delete (no store
// beside it) or ignore (a damaged header), losing the writes the log holds.
#include <optional>
#include <string>

namespace platform {

// The page size of an SQLite database file from its header, if it has one.
std::optional<int> storePageSize(const std::string& path);

// Why the store file is cut short ("10140 bytes is not a whole number of 4096-byte
// pages"), or nothing when its length is sound or it is no database at all.
std::optional<std::string> storeCutShort(const std::string& path);

enum class LogProblem {
    None,
    Orphaned,       // a log with writes in it, but no store (or an empty one) beside it
    DamagedHeader,  // a log whose header SQLite would not accept
};
struct LogCheck {
    LogProblem problem = LogProblem::None;
    std::string reason;
};
LogCheck checkWriteAheadLog(const std::string& storePath);

// The page size a write-ahead log's header names, if the header is sound.
std::optional<int> logPageSize(const std::string& logPath);

}  // namespace platform
