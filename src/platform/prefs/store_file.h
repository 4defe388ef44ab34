#pragma once
// File-level handling of the store on disk: the companion files SQLite keeps beside
// it, and moving a damaged store out of the way without losing it.
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The store file followed by its write-ahead log, index and rollback journal.
std::vector<std::string> storeFileSet(const std::string& path);

// True when the store file exists with no bytes. A store this game created always has at
// least its header, and SQLite would silently drop a write-ahead log found beside an empty file.
bool storeFileIsEmpty(const std::string& path);

// Renames the store and its companions to "<path>.corrupt-YYYYMMDD-HHMMSS" (with "-2", "-3"
// when taken) and returns the new name of the store file; on failure explains in `error`.
// The store file itself may be missing (a log found on its own).
std::optional<std::string> moveStoreAside(const std::string& path, std::string& error);

// Renames only the write-ahead log and its index, to "<aside>-wal" and "<aside>-shm";
// returns the new name of the log.
std::optional<std::string> moveLogAside(const std::string& path, std::string& error);

}  // namespace platform
