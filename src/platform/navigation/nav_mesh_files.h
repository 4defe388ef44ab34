#pragma once
// Where a level's navigation mesh is found before it is built, in this order:
//  - kept in the process: a mesh made or read once is kept (as bytes) under its key, so the
//    same track loaded again in the same run costs a copy;
//  - stored with the game: "<assets>/tracks/navmesh/<name>.navmesh", made by
//    tools/store_navmeshes.sh, so even a first race on a fresh install loads its mesh;
//  - cached in the data directory: "<data dir>/navmesh/<name>.navmesh", written after a build.
// A file holds the key of what it was made from (the build settings, the tracks' data hashes
// and a hash of all the triangles) and a checksum; one made from anything else, or damaged,
// is logged and not used.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/nav_mesh.h"

namespace platform::navmesh_files {

// A cache name as a plain file name: letters, digits, '-' and '_' kept, anything else '_'.
std::string fileNameFor(const std::string& cacheName);

// The mesh in `file` if it was made from `key`; null when there is no file (silently) or
// when it was made from other data or is damaged (logged, naming the file as `what`).
std::unique_ptr<NavMesh> read(const std::string& file, uint64_t key, const std::string& what);
// Written beside and renamed, so a crash never leaves half a file; a failure is logged.
void write(const std::string& file, uint64_t key, const NavMesh& mesh);

// The meshes kept in this process (safe from several threads). Null when none has `key`.
std::unique_ptr<NavMesh> kept(uint64_t key);
void keep(uint64_t key, const NavMesh& mesh);
// Forgets them all: the next load of each reads its file or builds, as a new process would.
void forgetKept();

}  // namespace platform::navmesh_files
