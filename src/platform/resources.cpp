/*
 * Turns resource paths, scene names and asset-relative names into file paths and hands out the
 * parsed JSON. The three loaders meet in parseCached, which reads a file the first time it is
 * asked for and answers from the cache after that. Entries are never replaced or erased, so a
 * returned pointer stays valid for the life of the Resources object.
 */
#include "platform/resources.h"

#include <filesystem>
#include <fstream>

#include "platform/log.h"

namespace platform {

namespace fs = std::filesystem;

std::optional<nlohmann::json> readJsonFile(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        log::error("missing data file " + file);
        return std::nullopt;
    }
    try {
        // Comments are allowed in data files.
        return nlohmann::json::parse(in, nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        // Not only syntax: a number beyond double range ("1e400") is an out-of-range error.
        log::error("malformed data file " + file + ": " + e.what());
        return std::nullopt;
    }
}

Resources::Resources(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}

std::optional<std::string> Resources::resourceFile(std::string_view resourcePath, std::string_view extension) const {
    std::string relative(resourcePath);
    for (auto& ch : relative)
        if (ch == '\\') ch = '/';
    fs::path p(relative);
    if (relative.empty() || p.is_absolute()) return std::nullopt;
    // Compares whole path parts, so "a/../b" is refused while "a..b" passes.
    for (auto& part : p)
        if (part == "..") return std::nullopt;
    // The extension is appended, not substituted: a path ending in "v1.2" becomes "v1.2.json".
    return assetsDir_ + "/resources/" + relative + std::string(extension);
}

bool Resources::exists(std::string_view resourcePath) const {
    auto file = resourceFile(resourcePath);
    return file && fs::exists(*file);
}

const nlohmann::json* Resources::parseCached(const std::string& file) {
    auto it = cache_.find(file);
    if (it != cache_.end()) return it->second.get();
    auto parsed = readJsonFile(file);
    // The slot is created before the outcome is known, so a failed read leaves a nullptr in the
    // cache. Later calls return that without reading or logging again, even if the file has
    // appeared since.
    auto& slot = cache_[file];
    if (parsed) slot = std::make_unique<nlohmann::json>(std::move(*parsed));
    return slot.get();
}

const nlohmann::json* Resources::load(std::string_view resourcePath) {
    auto file = resourceFile(resourcePath);
    if (!file) {
        log::error("resource path '" + std::string(resourcePath) + "' is not a relative path under resources");
        return nullptr;
    }
    return parseCached(*file);
}

const nlohmann::json* Resources::loadScene(std::string_view sceneName) {
    std::string name(sceneName);
    // Stricter than resourceFile: ".." is refused anywhere in the name, so "a..b" fails here.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name.find("..") != std::string::npos) {
        log::error("scene name '" + name + "' is not a plain name");
        return nullptr;
    }
    return parseCached(assetsDir_ + "/scenes/" + name + ".json");
}

const nlohmann::json* Resources::loadFile(const std::string& relativePath) {
    return parseCached(assetsDir_ + "/" + relativePath);
}

}  // namespace platform
