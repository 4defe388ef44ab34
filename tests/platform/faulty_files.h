#pragma once
// Files under one directory that misbehave as a read-only file, a read-only directory or a
// full disk would, for SQLite only: an SQLite file layer put in front of the real one for
// the life of the object. The tests run as root here, where file permissions do not stop
// a write, so this is how those cases are made.
#include <sqlite3.h>

#include <string>

namespace prefs_test {

class FaultyFiles {
public:
    enum class Fault {
        ReadOnlyStore,      // the store file opens only for reading
        ReadOnlyDirectory,  // no file can be created there, none deleted
        FullDisk,           // every write fails as on a full disk
    };
    // Applies `fault` to files whose path starts with `directory` + "/store-name".
    FaultyFiles(const std::string& storePath, Fault fault);
    ~FaultyFiles();
    FaultyFiles(const FaultyFiles&) = delete;
    FaultyFiles& operator=(const FaultyFiles&) = delete;

private:
    sqlite3_vfs vfs_{};
};

}  // namespace prefs_test
