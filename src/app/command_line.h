#pragma once

namespace app {

// gridline [--data-dir DIR] [--seed N] [--assets DIR]
//          [--headless [--seconds N] [--script FILE]]
//          | prefs list|get KEY|set KEY VALUE|delete KEY
int runCommandLine(int argc, char** argv);

}  // namespace app
