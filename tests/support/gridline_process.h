#pragma once
// The game's executable run as a player or a script would run it.
#include <string>

namespace testing_support {

struct GridlineRun {
    int status = -1;     // the exit status; -1 when it did not exit normally
    std::string output;  // standard output and standard error together
};

// Runs `gridline ARGUMENTS` and waits for it.
GridlineRun runGridline(const std::string& arguments);

}  // namespace testing_support
