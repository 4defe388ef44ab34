#include "platform/prefs/store_checks.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr size_t kStoreHeaderBytes = 100;
constexpr size_t kLogHeaderBytes = 32;
constexpr uint32_t kLogMagic = 0x377f0682;  // the low bit says the checksums' byte order
constexpr uint32_t kLogVersion = 3007000;

std::optional<uint64_t> fileSize(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    uint64_t size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
}

template <size_t N>
bool readStart(const std::string& path, std::array<unsigned char, N>& bytes) {
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), N);
    return in.gcount() == std::streamsize(N);
}

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool validPageSize(uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// SQLite's log checksum over the first 24 header bytes, read as 32-bit words in the
// byte order the magic number names.
std::array<uint32_t, 2> logHeaderChecksum(const unsigned char* header, bool bigEndianWords) {
    uint32_t s0 = 0, s1 = 0;
    for (int i = 0; i < 24; i += 8) {
        uint32_t x0, x1;
        if (bigEndianWords) {
            x0 = bigEndian32(header + i);
            x1 = bigEndian32(header + i + 4);
        } else {
            std::memcpy(&x0, header + i, 4);
            std::memcpy(&x1, header + i + 4, 4);
        }
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
    return {s0, s1};
}

// Empty when the header is sound, else what is wrong with it.
std::string logHeaderProblem(const std::array<unsigned char, kLogHeaderBytes>& h) {
    uint32_t magic = bigEndian32(h.data());
    if ((magic & ~1u) != kLogMagic) return "its header has no log signature";
    if (bigEndian32(h.data() + 4) != kLogVersion) return "its header names an unknown format version";
    if (!validPageSize(bigEndian32(h.data() + 8))) return "its header names an impossible page size";
    auto sum = logHeaderChecksum(h.data(), (magic & 1) != 0);
    if (sum[0] != bigEndian32(h.data() + 24) || sum[1] != bigEndian32(h.data() + 28))
        return "its header checksum does not match";
    return {};
}

}  // namespace

std::optional<int> storePageSize(const std::string& path) {
    std::array<unsigned char, kStoreHeaderBytes> header{};
    if (!readStart(path, header) || std::memcmp(header.data(), "SQLite format 3", 16) != 0) return std::nullopt;
    uint32_t size = uint32_t(header[16]) << 8 | header[17];
    if (size == 1) size = 65536;
    if (!validPageSize(size)) return std::nullopt;
    return int(size);
}

std::optional<std::string> storeCutShort(const std::string& path) {
    auto size = fileSize(path);
    auto pageSize = storePageSize(path);
    if (!size || !pageSize) return std::nullopt;
    // Every write to the file, a checkpoint's included, is of whole pages.
    if (*size % uint64_t(*pageSize) == 0) return std::nullopt;
    return "the file is cut short: " + std::to_string(*size) + " bytes is not a whole number of " +
           std::to_string(*pageSize) + "-byte pages";
}

std::optional<int> logPageSize(const std::string& logPath) {
    std::array<unsigned char, kLogHeaderBytes> header{};
    if (!readStart(logPath, header) || !logHeaderProblem(header).empty()) return std::nullopt;
    return int(bigEndian32(header.data() + 8));
}

LogCheck checkWriteAheadLog(const std::string& storePath) {
    std::string logPath = storePath + "-wal";
    auto logSize = fileSize(logPath);
    // No log, or one with no room for a write after its header: a run killed while it
    // started the log (a fresh one, or one begun again after a checkpoint) leaves that,
    // and SQLite starts such a log over. There is nothing in it to lose.
    if (!logSize || *logSize <= kLogHeaderBytes) return {};
    auto storeSize = fileSize(storePath);
    if (!storeSize || *storeSize == 0)
        return {LogProblem::Orphaned, "a write-ahead log of " + std::to_string(*logSize) + " bytes lies there with" +
                                          (storeSize ? " an empty store file" : "out its store file")};
    // Beside a file that is no database at all the log goes aside with it, as damage.
    if (!storePageSize(storePath)) return {};
    std::array<unsigned char, kLogHeaderBytes> header{};
    readStart(logPath, header);  // the log is longer than its header
    std::string problem = logHeaderProblem(header);
    if (!problem.empty()) return {LogProblem::DamagedHeader, "its write-ahead log is damaged: " + problem};
    return {};
}

}  // namespace platform
