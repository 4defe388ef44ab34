/*
 * Keeps a temporary folder for as long as the object lives and fills it with text files on
 * request.
 */
#include "asset_folder.h"

#include <filesystem>
#include <fstream>

#include "headless_game.h"

namespace testing_support {

AssetFolder::AssetFolder() : path_(makeTempDir("gridline-assets")) {}

AssetFolder::~AssetFolder() {
    // With an error code a failed removal is ignored; an exception leaving the destructor would
    // end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void AssetFolder::write(const std::string& relative, const std::string& text) {
    auto file = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

}  // namespace testing_support
