#pragma once
// Opening the preference database: checking an existing file, setting up the journal
// and the table, and preparing the statements the store runs on every call.
#include <string>

#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_handles.h"

namespace platform {

// How far a returned write is guaranteed to survive: Normal survives any crash of the
// game's process, Full also a power loss. The figures behind the default are in docs/prefs.md.
enum class StoreSync { Normal, Full };

struct PrefsStatements {
    sqlite::Statement read;    // kind, value of one key
    sqlite::Statement write;   // insert, or update when the stored kind matches
    sqlite::Statement replace; // update whatever kind the key holds
    sqlite::Statement remove;  // one key
    sqlite::Statement list;    // key, kind, value of every key in key order
};

struct OpenedStore {
    enum class Outcome {
        Ready,
        Damaged,      // the file is not a sound store: move it aside and start afresh
        Unavailable,  // the store cannot be used here (it cannot be written, or is locked),
                      // but the file is not known to be bad: it must be left as it is
    };
    Outcome outcome = Outcome::Unavailable;
    std::string reason;
    sqlite::Connection db;
    PrefsStatements statements;
};

OpenedStore openStoreFile(const std::string& path, StoreSync sync);
OpenedStore openMemoryStore();

// Whether a value of SQLite type `sqliteType` is of `kind`: the table cannot enforce it,
// and a store edited by hand may hold "abc" in an int row. A float row may hold a whole number.
bool storedValueFits(int sqliteType, PrefKind kind);

// The value of PRAGMA synchronous for a level.
const char* syncPragma(StoreSync sync);

}  // namespace platform
