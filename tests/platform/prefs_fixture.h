/*
 * Gives the tests a directory of their own, a record of log lines and raw access to file bytes.
 * The two classes work by scope: a ScratchDir deletes its directory when it goes, so it is
 * declared before the stores opened in it, and a LogCapture records only while it lives, so it is
 * created after any set-up whose lines should not count.
 */
#pragma once
// Helpers for the preference store tests: a scratch directory, a log capture and whole-file
// reads and writes for damaging a store on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "platform/log.h"

namespace prefs_test {

inline std::string readBytes(const std::string& path) {
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces what the file held; the temporary stream closes at the end of the statement, so the
// bytes are written out before the caller goes on.
inline void writeBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp overwrites the six X characters in place, so it needs this writable copy.
        std::string pattern = (std::filesystem::temp_directory_path() / "gridline-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }
    // Names of the files in the directory, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            result.push_back(entry.path().filename().string());
        std::sort(result.begin(), result.end());
        return result;
    }

private:
    std::string path_;
};

class LogCapture {
public:
    LogCapture() {
        // The sink keeps a pointer to this object, so it must be removed before the members it
        // writes to are gone.
        id_ = platform::log::addSink([this](platform::log::Level level, std::string_view line) {
            std::lock_guard lock(mutex_);
            lines_.push_back({level, std::string(line)});
        });
    }
    ~LogCapture() { platform::log::removeSink(id_); }

    // Lines at `level` or above that contain every one of `parts`.
    std::vector<std::string> find(platform::log::Level level, std::initializer_list<std::string> parts) const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> found;
        for (const auto& [lineLevel, line] : lines_) {
            // With no parts the level alone decides, which is how countAtLeast counts.
            bool all = lineLevel >= level;
            for (const auto& part : parts) all = all && line.find(part) != std::string::npos;
            if (all) found.push_back(line);
        }
        return found;
    }
    size_t countAtLeast(platform::log::Level level) const { return find(level, {}).size(); }

private:
    int id_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::pair<platform::log::Level, std::string>> lines_;
};

}  // namespace prefs_test
