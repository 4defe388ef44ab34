#pragma once
// Data files under the assets folder. Resource paths use backslashes, as the scene data
// does ("Levels\Levels 1"); each names a JSON file under assets/resources/ with the
// backslashes as folders ("assets/resources/Levels/Levels 1.json").
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Resources {
public:
    explicit Resources(std::string assetsDir);

    const std::string& assetsDir() const { return assetsDir_; }

    // The file a resource path names, or nothing when the path is not a plain relative
    // path (empty, absolute, or with a ".." part).
    std::optional<std::string> resourceFile(std::string_view resourcePath, std::string_view extension = ".json") const;
    bool exists(std::string_view resourcePath) const;

    // Parsed and cached; nullptr, with a log line, when missing or malformed.
    const nlohmann::json* load(std::string_view resourcePath);
    const nlohmann::json* loadScene(std::string_view sceneName);
    // Any JSON file relative to the assets folder ("build.json").
    const nlohmann::json* loadFile(const std::string& relativePath);

private:
    const nlohmann::json* parseCached(const std::string& file);
    std::string assetsDir_;
    std::map<std::string, std::unique_ptr<nlohmann::json>> cache_;  // nullptr: known bad
};

// Reads a JSON file; nullopt with a log line naming the file when missing or malformed.
std::optional<nlohmann::json> readJsonFile(const std::string& file);

}  // namespace platform
