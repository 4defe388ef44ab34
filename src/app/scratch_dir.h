#pragma once
// A data directory of the tools' own (drive, computer-driver race, monkey), so a run starts
// on a fresh store and leaves the player's untouched. Removed when it goes.
#include <filesystem>
#include <string>

namespace app {

class ScratchDir {
public:
    // A new empty directory "<prefix>-XXXXXX" under the system's temporary folder.
    explicit ScratchDir(const std::string& prefix);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace app
