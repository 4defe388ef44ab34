/*
 * Puts a thin layer between SQLite and its normal file access, to act out a full disk, a read-only
 * store or a read-only directory. While a FaultyFiles exists, its VFS is the default, so
 * connections opened without naming a VFS pass through vfsOpen and get files whose calls are
 * forwarded to the real ones. The chosen fault is applied on opening, writing, deleting or asking
 * for access, and only for paths that begin with the store's path. The constructor fills the
 * shared state the callbacks read, and the destructor makes the real VFS the default again.
 */
#include "faulty_files.h"

#include <sys/stat.h>

#include <cstring>

namespace prefs_test {
namespace {

// Shared by the callbacks, which are plain functions, and overwritten by the constructor. Only one
// FaultyFiles may exist at a time: a second would find the first as the default VFS and take it
// for the real one.
struct Active {
    sqlite3_vfs* real = nullptr;
    std::string storePath;
    FaultyFiles::Fault fault{};
    sqlite3_io_methods methods{};
    bool methodsReady = false;
};
Active active;

// SQLite knows this only as an sqlite3_file, so base must stay the first member for the casts to
// work. The real file's own object lies directly behind this struct in the same block of memory.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
    bool faulty;
};

sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

// Comparing only the beginning also catches the files SQLite keeps next to the store, such as
// "prefs.db-journal" or "prefs.db-wal" for a store named "prefs.db". A null name, as temporary
// files have, counts as outside the store.
bool underStore(const char* name) { return name && std::strncmp(name, active.storePath.c_str(), active.storePath.size()) == 0; }

bool exists(const char* name) {
    struct stat st;
    return stat(name, &st) == 0;
}

int fileClose(sqlite3_file* f) {
    // A file whose real open failed has no methods, and then there is nothing to close.
    int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    return rc;
}
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // Only writes fail, so what is already in the store can still be read.
    if (reinterpret_cast<File*>(f)->faulty && active.fault == FaultyFiles::Fault::FullDisk) return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int fileSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int fileLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int fileCheckReserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int fileSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fileCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void fileShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int fileShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) { return real(f)->pMethods->xUnfetch(real(f), offset, p); }

// Filled by position, so the order must match sqlite3_io_methods. Version 3 tells SQLite that the
// shared memory and fetch calls exist, and as those are forwarded without a check, the real file
// must offer them too.
const sqlite3_io_methods kMethods = {3,           fileClose,      fileRead,       fileWrite,         fileTruncate,
                                     fileSync,    fileSize,       fileLock,       fileUnlock,        fileCheckReserved,
                                     fileControl, fileSectorSize, fileCharacteristics, fileShmMap,   fileShmLock,
                                     fileShmBarrier, fileShmUnmap, fileFetch,     fileUnfetch};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<File*>(file);
    // The space behind the shim is there because the constructor adds the real VFS's szOsFile to
    // the size it announces.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    // Both method pointers are cleared before anything can fail. SQLite calls xClose only on a
    // file with methods, so an early return must leave none set.
    shim->real->pMethods = nullptr;
    shim->faulty = underStore(name);
    shim->base.pMethods = nullptr;
    if (shim->faulty) {
        bool isStore = name && active.storePath == name;
        // Applies to the store file itself and not to its journals. A request for read-write with
        // create, for instance, becomes a plain read-only one, since SQLite expects exactly one of
        // these access modes.
        if (active.fault == FaultyFiles::Fault::ReadOnlyStore && isStore)
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        // In a directory without write permission existing files still open; only making a new one
        // fails, such as a journal that is not there yet.
        if (active.fault == FaultyFiles::Fault::ReadOnlyDirectory && (flags & SQLITE_OPEN_CREATE) && !exists(name))
            return SQLITE_CANTOPEN;
    }
    int rc = active.real->xOpen(active.real, name, shim->real, flags, outFlags);
    // Follows the real file and not the return code, because a failed open may still leave a file
    // that SQLite has to close.
    if (shim->real->pMethods) shim->base.pMethods = &kMethods;
    return rc;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    // Removing a file changes its directory, so this fault belongs to the read-only directory and
    // not to the read-only store.
    if (underStore(name) && active.fault == FaultyFiles::Fault::ReadOnlyDirectory) return SQLITE_IOERR_DELETE;
    return active.real->xDelete(active.real, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    int rc = active.real->xAccess(active.real, name, flags, out);
    // The real answer is fetched first and changed only for the question whether a file can be
    // written. Questions about existence keep their true answer. A read-only directory covers the
    // store and its neighbours, a read-only store just the one file.
    if (rc == SQLITE_OK && flags == SQLITE_ACCESS_READWRITE && underStore(name) &&
        (active.fault == FaultyFiles::Fault::ReadOnlyDirectory ||
         (active.fault == FaultyFiles::Fault::ReadOnlyStore && active.storePath == name)))
        *out = 0;
    return rc;
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    // The real VFS is passed in place of the shim, so its function works on its own structure.
    return active.real->xFullPathname(active.real, name, size, out);
}

}  // namespace

FaultyFiles::FaultyFiles(const std::string& storePath, Fault fault) {
    // A null name asks for the current default, so this has to happen before the shim is
    // registered as the default below.
    active.real = sqlite3_vfs_find(nullptr);
    active.storePath = storePath;
    active.fault = fault;
    // Starting from a copy keeps the real functions for everything not replaced below, such as
    // randomness, sleeping and the clock.
    vfs_ = *active.real;
    // SQLite allocates this many bytes per open file, enough for the shim and the real file object
    // behind it.
    vfs_.szOsFile = int(sizeof(File)) + active.real->szOsFile;
    vfs_.zName = "gridline-faulty-files";
    vfs_.pNext = nullptr;
    vfs_.xOpen = vfsOpen;
    vfs_.xDelete = vfsDelete;
    vfs_.xAccess = vfsAccess;
    vfs_.xFullPathname = vfsFullPathname;
    sqlite3_vfs_register(&vfs_, 1);
}

FaultyFiles::~FaultyFiles() {
    // SQLite holds a pointer to vfs_, a member of this object, so connections opened through it
    // must be closed before this runs. Registering the real VFS again only makes it the default,
    // as it never left the list.
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(active.real, 1);
}

}  // namespace prefs_test
