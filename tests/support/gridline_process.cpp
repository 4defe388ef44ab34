#include "gridline_process.h"

#include <cstdio>
#include <sys/wait.h>

namespace testing_support {

GridlineRun runGridline(const std::string& arguments) {
    std::string command = std::string(GRIDLINE_BIN) + " " + arguments + " 2>&1";
    GridlineRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

}  // namespace testing_support
