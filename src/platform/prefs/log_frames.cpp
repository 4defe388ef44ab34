#include "platform/prefs/log_frames.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace platform {
namespace {

constexpr size_t kLogHeaderBytes = 32;
constexpr size_t kFrameHeaderBytes = 24;

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

struct Checksum {
    uint32_t s0 = 0, s1 = 0;
    bool operator==(const Checksum&) const = default;
};

// SQLite's log checksum: 32-bit words in pairs, in the byte order the log was written in,
// continuing from `sum`.
Checksum addToChecksum(Checksum sum, const unsigned char* bytes, size_t count, bool bigEndianWords) {
    for (size_t i = 0; i + 8 <= count; i += 8) {
        uint32_t x0, x1;
        if (bigEndianWords) {
            x0 = bigEndian32(bytes + i);
            x1 = bigEndian32(bytes + i + 4);
        } else {
            std::memcpy(&x0, bytes + i, 4);
            std::memcpy(&x1, bytes + i + 4, 4);
        }
        sum.s0 += x0 + sum.s1;
        sum.s1 += x1 + sum.s0;
    }
    return sum;
}

Checksum storedChecksum(const unsigned char* at) { return {bigEndian32(at), bigEndian32(at + 4)}; }

struct Frame {
    uint32_t page;
    uint32_t commitPages;  // the store's length in pages after this commit; 0 if no commit
    size_t offset;         // of its page bytes in the log
};

// The frames that check out from `start`, in the given byte order, up to the first that
// does not; `salt` is the generation every frame must carry (the first frame's).
std::vector<Frame> walkFrames(const std::vector<unsigned char>& log, size_t pageSize, Checksum start, bool bigEndianWords,
                              std::string& stopped) {
    std::vector<Frame> frames;
    const size_t frameBytes = kFrameHeaderBytes + pageSize;
    Checksum sum = start;
    const unsigned char* firstSalt = log.data() + kLogHeaderBytes + 8;
    for (size_t at = kLogHeaderBytes; at < log.size(); at += frameBytes) {
        if (at + frameBytes > log.size()) {
            stopped = "the last frame is cut short";
            break;
        }
        const unsigned char* header = log.data() + at;
        // A frame of an earlier generation of the log (begun again after a checkpoint)
        // is where this generation ends: no damage.
        if (std::memcmp(header + 8, firstSalt, 8) != 0) break;
        Checksum next = addToChecksum(sum, header, 8, bigEndianWords);
        next = addToChecksum(next, header + kFrameHeaderBytes, pageSize, bigEndianWords);
        if (!(next == storedChecksum(header + 16)) || bigEndian32(header) == 0) {
            stopped = "a frame whose checksum does not match";
            break;
        }
        sum = next;
        frames.push_back({bigEndian32(header), bigEndian32(header + 4), at + kFrameHeaderBytes});
    }
    return frames;
}

size_t committedCount(const std::vector<Frame>& frames, int* commits) {
    size_t count = 0;
    *commits = 0;
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].commitPages != 0) {
            count = i + 1;
            ++*commits;
        }
    return count;
}

}  // namespace

LogFrames applyCommittedFrames(const std::string& logFile, const std::string& storeCopy, int pageSize) {
    LogFrames result;
    std::ifstream in(logFile, std::ios::binary);
    const std::vector<unsigned char> log{std::istreambuf_iterator<char>(in), {}};
    const size_t page = size_t(pageSize);
    if (log.size() < kLogHeaderBytes + kFrameHeaderBytes + page) {
        result.stopped = "the log holds no whole frame";
        return result;
    }
    // Where the first frame's checksum starts: the header's stored checksum, or the one its
    // first 24 bytes give, whichever part of the header is still whole; and the byte order
    // the log was written in, as the signature may be the damaged part.
    std::vector<Frame> best;
    size_t bestCount = 0;
    for (bool bigEndianWords : {true, false}) {
        const Checksum starts[] = {storedChecksum(log.data() + 24), addToChecksum({}, log.data(), 24, bigEndianWords)};
        for (const Checksum& start : starts) {
            std::string why;
            std::vector<Frame> frames = walkFrames(log, page, start, bigEndianWords, why);
            int commits = 0;
            const size_t count = committedCount(frames, &commits);
            if (count <= bestCount) continue;
            frames.resize(count);
            best = std::move(frames);
            bestCount = count;
            result.commits = commits;
            result.stopped = why;  // frames after the last commit are not written, and not news
        }
    }
    if (best.empty()) {
        result.commits = 0;
        result.stopped = "no committed frame checks out against what is left of the header";
        return result;
    }
    std::fstream store(storeCopy, std::ios::binary | std::ios::in | std::ios::out);
    if (!store) {
        result.stopped = "the copy of the store cannot be written";
        return result;
    }
    for (const Frame& frame : best) {
        store.seekp(std::streamoff(uint64_t(frame.page - 1) * page));
        store.write(reinterpret_cast<const char*>(log.data() + frame.offset), std::streamsize(page));
    }
    store.close();
    std::error_code ec;
    std::filesystem::resize_file(storeCopy, uint64_t(best.back().commitPages) * page, ec);
    if (!store || ec) {
        result.commits = 0;
        result.stopped = "the copy of the store cannot be written";
        return result;
    }
    result.committedFrames = int(best.size());
    return result;
}

}  // namespace platform
