#pragma once
// Reading the writes out of a write-ahead log whose header SQLite refuses. Each frame of
// the log (one page) carries a checksum that continues the one before it, starting from
// the header's, and the salts of its log generation; the frames that check out up to the
// last commit among them are the log's committed writes, whatever became of the header.
#include <optional>
#include <string>

namespace platform {

struct LogFrames {
    int committedFrames = 0;  // frames up to and including the last commit that checks out
    int commits = 0;
    std::string stopped;      // why the walk stopped before the log's end (empty at the end)
};

// Writes the committed frames of `logFile` into `storeCopy` (a copy of the store the log
// belongs to, with pages of `pageSize` bytes), as a checkpoint would, and sizes it as the
// last commit says. Nothing is written when no commit checks out; the result says why.
LogFrames applyCommittedFrames(const std::string& logFile, const std::string& storeCopy, int pageSize);

}  // namespace platform
