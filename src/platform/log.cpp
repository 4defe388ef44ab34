/*
 * Sends log lines to stderr, an optional file and any registered sinks. All of these settings live
 * in one shared state, which is read and changed under its mutex.
 */
#include "platform/log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace platform::log {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    Level stderrLevel = Level::Info;
    std::map<int, Sink> sinks;
    int nextSinkId = 1;
};

// Created on first use, so other static initialisers can already log.
LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

const char* levelName(Level level) {
    switch (level) {
        case Level::Debug: return "debug";
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "?";
}

void write(Level level, std::string_view line) {
    auto& s = state();
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (level >= s.stderrLevel)
            std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(line.size()), line.data());
        if (s.file) {
            std::fprintf(s.file, "[%s] %.*s\n", levelName(level), int(line.size()), line.data());
            // Flushed per line so that the last lines before a crash reach the file.
            std::fflush(s.file);
        }
        // Copied under the lock and called after it is released, so a sink may itself log or add
        // and remove sinks without deadlocking. A sink removed meanwhile can still receive this
        // line.
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks) sink(level, line);
}

void attachFile(const std::string& path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    if (!path.empty() && !s.file) std::fprintf(stderr, "[error] log: cannot open %s\n", path.c_str());
}

void setStderrLevel(Level level) {
    std::lock_guard lock(state().mutex);
    state().stderrLevel = level;
}

int addSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Ids count up from 1 and are not reused after removal.
    int id = s.nextSinkId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void removeSink(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

}  // namespace platform::log
