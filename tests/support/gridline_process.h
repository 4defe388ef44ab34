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

// A fresh data directory that whole-journey scripts run the executable on, headless,
// with the store read back by the executable's own prefs command. Removed afterwards.
class ExecutableJourney {
public:
    explicit ExecutableJourney(const std::string& prefix);
    ~ExecutableJourney();
    ExecutableJourney(const ExecutableJourney&) = delete;
    ExecutableJourney& operator=(const ExecutableJourney&) = delete;

    // Runs the named file of the test scripts folder.
    GridlineRun script(const std::string& name) const;
    // The stored value as the prefs command prints it, or "(absent)".
    std::string pref(const std::string& key) const;
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

}  // namespace testing_support
