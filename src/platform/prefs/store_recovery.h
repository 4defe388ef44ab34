#pragma once
// Reading what can still be read out of a store that cannot be used as it is: one set
// aside as damaged, a write-ahead log found without its store, or a store the game may
// read but not write. The files are copied to a scratch directory first, so reading
// them changes nothing and needs no write access where they lie.
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/sqlite_handles.h"

namespace platform {

struct RecoveredRow {
    std::string key;
    std::string kind;            // "int", "float" or "text"
    sqlite::Value value;         // exactly as stored
};

struct Recovered {
    std::vector<RecoveredRow> rows;
    bool complete = false;       // every row of the table was read
    std::string problem;         // what stopped the reading, when it was stopped
};

// Reads the rows of the store file at `storeFile` (cut to whole pages first, as a cut
// page cannot be trusted) with the log at `logFile` applied. Either may be absent.
Recovered recoverRows(const std::optional<std::string>& storeFile, const std::optional<std::string>& logFile);

// The rows of the store file at `storeFile` with the committed writes of a log SQLite
// refuses (a damaged header) applied to a copy of it; the frames are checked by their
// checksums. `applied` says how many commits were read back.
struct RecoveredFromLog {
    Recovered recovered;
    int commits = 0;
    std::string stopped;  // why reading the log's frames stopped short, if it did
};
RecoveredFromLog recoverFromDamagedLog(const std::string& storeFile, const std::string& logFile);

// Makes the store's table hold exactly `rows`, in one transaction. Returns false (with
// SQLite's message in `error`) when nothing was changed.
bool replaceWithRecoveredRows(sqlite3* db, const std::vector<RecoveredRow>& rows, std::string& error);

// Writes the rows into an open store in one transaction, so a crash keeps all or none;
// rows whose key the store already holds are left out. Returns the rows written, or
// nothing on failure (with SQLite's message in `error`).
std::optional<size_t> writeRecoveredRows(sqlite3* db, const std::vector<RecoveredRow>& rows, std::string& error);

}  // namespace platform
