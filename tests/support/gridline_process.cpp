/*
 * Runs the executable through the shell, gathers what it prints until it closes its output, then
 * decodes its exit status. The journey class wraps this with a data directory of its own, so
 * successive script and pref calls on one object see the same store, and deletes that directory
 * when destroyed.
 */
#include "gridline_process.h"

#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

#include "headless_game.h"

namespace testing_support {

GridlineRun runGridline(const std::string& arguments) {
    std::string command = std::string(GRIDLINE_BIN) + " " + arguments + " 2>&1";
    GridlineRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    int raw = pclose(pipe);
    // pclose gives a wait status, not an exit code: on Linux an exit with 3 arrives as 768, and
    // WEXITSTATUS turns it back into 3.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

ExecutableJourney::ExecutableJourney(const std::string& prefix) : dir_(makeTempDir(prefix)) {}

ExecutableJourney::~ExecutableJourney() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

GridlineRun ExecutableJourney::script(const std::string& name) const {
    std::string path = std::string(GRIDLINE_TEST_SCRIPTS) + "/" + name;
    return runGridline("--headless --data-dir " + dir_ + " --script \"" + path + "\"");
}

std::string ExecutableJourney::pref(const std::string& key) const {
    auto run = runGridline("--data-dir " + dir_ + " prefs get \"" + key + "\"");
    // A non-zero status of whatever cause reads as "(absent)". The output is not trimmed, so a
    // line end the command prints stays in the value.
    return run.status == 0 ? run.output : "(absent)";
}

}  // namespace testing_support
