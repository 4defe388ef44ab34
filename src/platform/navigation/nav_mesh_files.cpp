/*
 * Stores navigation meshes under a key, in files and in a small list in memory. Both hold the
 * bytes from `NavMesh::toBytes`, and every lookup builds a new mesh from them, so callers never
 * share one. `read` accepts a file only after its magic word, key and checksum have passed in
 * turn. The list is shared by the whole process, and its functions take its lock.
 */
#include "platform/navigation/nav_mesh_files.h"

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <utility>

#include "platform/log.h"

namespace platform::navmesh_files {

namespace {

constexpr char kMagic[8] = {'G', 'L', 'N', 'A', 'V', 'M', 'S', 'H'};
// A run loads a handful of tracks; the oldest kept mesh goes when a run loads more.
constexpr std::size_t kKeptMeshes = 16;

uint64_t checksum(const uint8_t* data, size_t size) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

struct Kept {
    std::mutex lock;
    std::deque<std::pair<uint64_t, std::vector<uint8_t>>> meshes;  // oldest first
};

// Created on first use, which C++ makes safe when several threads arrive at once.
Kept& keptMeshes() {
    static Kept kept;
    return kept;
}

}  // namespace

std::string fileNameFor(const std::string& cacheName) {
    std::string out;
    // "Lake Road/2" becomes "Lake_Road_2.navmesh". The cast is needed because `isalnum` is
    // undefined for negative `char` values.
    for (char c : cacheName) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return out + ".navmesh";
}

// The file: the magic word, the key, a checksum of the rest, then the mesh's bytes. The
// checksum keeps a damaged file from ever reaching Detour.
std::unique_ptr<NavMesh> read(const std::string& file, uint64_t key, const std::string& what) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 8 bytes of magic and two 8-byte numbers: 24 in all. Shorter files are never copied from, and
    // the next check rejects them.
    const size_t header = sizeof kMagic + 2 * sizeof key;
    uint64_t stored = 0, sum = 0;
    if (bytes.size() >= header) {
        std::memcpy(&stored, bytes.data() + sizeof kMagic, sizeof stored);
        std::memcpy(&sum, bytes.data() + sizeof kMagic + sizeof stored, sizeof sum);
    }
    if (bytes.size() < header || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        log::warning(what + " " + file + " is not a navigation mesh; building it again");
        return nullptr;
    }
    // Tested before the checksum, so a file made from other data is reported as such and its
    // contents are not hashed.
    if (stored != key) {
        log::warning(what + " " + file + " was made from other track data; building it again");
        return nullptr;
    }
    std::unique_ptr<NavMesh> mesh;
    if (checksum(bytes.data() + header, bytes.size() - header) == sum)
        mesh = NavMesh::fromBytes(std::vector<uint8_t>(bytes.begin() + long(header), bytes.end()));
    // Covers both a wrong checksum and bytes that `fromBytes` refused.
    if (!mesh) log::warning(what + " " + file + " cannot be read; building it again");
    return mesh;
}

void write(const std::string& file, uint64_t key, const NavMesh& mesh) {
    std::error_code error;
    // An error here is not reported by itself: without the directory the stream below fails to
    // open, and that is logged.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
    const std::string temporary = file + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::vector<uint8_t> bytes = mesh.toBytes();
        out.write(kMagic, sizeof kMagic);
        out.write(reinterpret_cast<const char*>(&key), sizeof key);
        const uint64_t sum = checksum(bytes.data(), bytes.size());
        out.write(reinterpret_cast<const char*>(&sum), sizeof sum);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            log::warning("Navigation mesh cache " + file + " cannot be written; the mesh will be built at each load");
            std::filesystem::remove(temporary, error);
            return;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) log::warning("Navigation mesh cache " + file + " cannot be written: " + error.message());
}

std::unique_ptr<NavMesh> kept(uint64_t key) {
    Kept& k = keptMeshes();
    std::lock_guard guard(k.lock);
    // The mesh is built while the lock is held, because `bytes` refers to an entry that another
    // thread could otherwise replace or drop.
    for (const auto& [keptKey, bytes] : k.meshes)
        if (keptKey == key) return NavMesh::fromBytes(bytes);
    return nullptr;
}

void keep(uint64_t key, const NavMesh& mesh) {
    // Done before taking the lock, so other threads do not wait for the copying.
    std::vector<uint8_t> bytes = mesh.toBytes();
    Kept& k = keptMeshes();
    std::lock_guard guard(k.lock);
    for (auto& [keptKey, keptBytes] : k.meshes)
        if (keptKey == key) {
            keptBytes = std::move(bytes);
            return;
        }
    // Age counts from when a key was first added; neither looking it up nor replacing its bytes
    // renews it. With 16 kept, a new key pushes out the first.
    if (k.meshes.size() >= kKeptMeshes) k.meshes.pop_front();
    k.meshes.emplace_back(key, std::move(bytes));
}

void forgetKept() {
    Kept& k = keptMeshes();
    std::lock_guard guard(k.lock);
    k.meshes.clear();
}

}  // namespace platform::navmesh_files
