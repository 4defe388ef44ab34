/*
 * Picks the data directory and makes sure it exists. The choice reads only the command line value,
 * the environment and, for want of HOME, the password database; the disk is first touched once a
 * path is settled.
 */
#include "platform/prefs/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/log.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// A variable set to nothing counts as unset, so an empty GRIDLINE_DATA_DIR falls through to the
// next choice instead of giving an empty path.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

std::string homeDir() {
    if (auto home = environment("HOME")) return *home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
    log::warning("data dir: no home directory is known; using the current directory");
    return ".";
}

std::string chooseDataDir(std::optional<std::string> commandLineDir) {
    if (commandLineDir && !commandLineDir->empty()) return *commandLineDir;
    if (auto dir = environment("GRIDLINE_DATA_DIR")) return *dir;
    // Relative XDG paths are invalid and to be ignored.
    if (auto xdg = environment("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute())
        return (fs::path(*xdg) / "gridline").string();
    return (fs::path(homeDir()) / ".local" / "share" / "gridline").string();
}

}  // namespace

std::string resolveDataDir(std::optional<std::string> commandLineDir) {
    std::string dir = chooseDataDir(std::move(commandLineDir));
    // The error_code forms keep a failure from throwing. A directory that already exists is no
    // error.
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec))
        log::error("data dir: cannot create " + dir + (ec ? ": " + ec.message() : std::string(": not a directory")));
    return dir;
}

std::string prefsPath(const std::string& dataDir) { return (fs::path(dataDir) / kPrefsFileName).string(); }

}  // namespace platform
