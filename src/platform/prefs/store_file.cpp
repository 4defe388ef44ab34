/*
 * Names the files that make up one SQLite store and renames them out of the way under a shared,
 * timestamped base name. Both public moves go through moveAside, which picks a free name first,
 * then renames the store if asked, then its companions. Errors come back as an empty optional plus
 * a message, not as exceptions from the filesystem calls.
 */
#include "platform/prefs/store_file.h"

#include <ctime>
#include <filesystem>

namespace platform {
namespace fs = std::filesystem;

namespace {

const char* const kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// Does not follow symlinks, so a dangling link still counts as taken.
bool existsAsAnything(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

std::string localTimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::string freeAsideName(const std::string& path) {
    std::string base = path + ".corrupt-" + localTimeStamp();
    std::string name = base;
    // Checks the "-wal" name too, because moving only the log leaves nothing at the bare name; a
    // second move within the same second would otherwise rename over the first log. Tries base,
    // then base-2, base-3.
    for (int n = 2; existsAsAnything(name) || existsAsAnything(name + "-wal"); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

std::vector<std::string> storeFileSet(const std::string& path) {
    std::vector<std::string> files{path};
    for (const char* suffix : kCompanionSuffixes) files.push_back(path + suffix);
    return files;
}

bool storeFileIsEmpty(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec;
}

namespace {

// Renames the store (when `withStore`) and each companion present to the aside name.
std::optional<std::string> moveAside(const std::string& path, bool withStore, std::string& error) {
    std::string aside = freeAsideName(path);
    std::error_code ec;
    if (withStore && existsAsAnything(path)) {
        // The store goes first, so a failure here returns with every file still in place.
        fs::rename(path, aside, ec);
        if (ec) {
            error = "cannot rename " + path + " to " + aside + ": " + ec.message();
            return std::nullopt;
        }
    }
    // Companions follow the store; a leftover log beside a fresh store would be replayed into it.
    for (const char* suffix : kCompanionSuffixes) {
        std::string companion = path + suffix;
        // When the store stays, its rollback journal stays too, since SQLite may need it to undo
        // an unfinished transaction.
        if (!existsAsAnything(companion) || (!withStore && std::string(suffix) == "-journal")) continue;
        fs::rename(companion, aside + suffix, ec);
        if (ec) {
            fs::remove(companion, ec);
            if (ec) {
                error = "cannot move or remove " + companion;
                return std::nullopt;
            }
        }
    }
    return aside;
}

}  // namespace

std::optional<std::string> moveStoreAside(const std::string& path, std::string& error) {
    return moveAside(path, true, error);
}

std::optional<std::string> moveLogAside(const std::string& path, std::string& error) {
    auto aside = moveAside(path, false, error);
    if (!aside) return std::nullopt;
    return *aside + "-wal";
}

}  // namespace platform
