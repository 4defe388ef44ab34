#pragma once
// The game's diagnostic log. Lines go to stderr and, once a file is attached,
// to the log file in the data directory. Tests attach a capture to read them.
#include <functional>
#include <string>
#include <string_view>

namespace platform::log {

enum class Level { Debug, Info, Warning, Error };

void write(Level level, std::string_view line);
inline void debug(std::string_view line) { write(Level::Debug, line); }
inline void info(std::string_view line) { write(Level::Info, line); }
inline void warning(std::string_view line) { write(Level::Warning, line); }
inline void error(std::string_view line) { write(Level::Error, line); }

// Appends every line to this file as well (empty path: stop writing a file).
void attachFile(const std::string& path);
// Lines below this level are not written to stderr (the file and captures get all).
void setStderrLevel(Level level);

using Sink = std::function<void(Level, std::string_view)>;
// Adds a sink that sees every line; returns an id for removeSink.
int addSink(Sink sink);
void removeSink(int id);

const char* levelName(Level level);

}  // namespace platform::log
