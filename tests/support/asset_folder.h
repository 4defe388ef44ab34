#pragma once
// A throwaway assets folder for tests that need scenes and templates of their own.
#include <string>

namespace testing_support {

class AssetFolder {
public:
    AssetFolder();
    ~AssetFolder();
    const std::string& path() const { return path_; }
    // Writes a file relative to the folder, e.g. "scenes/A.json" or "resources/Cars/Red.json".
    void write(const std::string& relative, const std::string& text);

private:
    std::string path_;
};

}  // namespace testing_support
