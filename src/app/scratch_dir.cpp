/*
 * Ties a uniquely named temporary directory to an object's lifetime: made in the constructor,
 * deleted with all it holds in the destructor.
 */
#include "app/scratch_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace app {

namespace fs = std::filesystem;

ScratchDir::ScratchDir(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch directory " + pattern + ": " + std::strerror(errno));
    // mkdtemp has replaced the X's in the buffer with the name it chose.
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // The error_code overload reports a failed removal here instead of throwing out of a
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

}  // namespace app
