#pragma once
// "gridline prefs ...": looking into and editing the preference store from a shell.
#include <ostream>
#include <string>
#include <vector>

#include "platform/prefs/prefs.h"

namespace platform {

// `args` are the words after "prefs":
//   list                                  key TAB kind TAB value, one line per key
//   get KEY                               the value (exit 1 when absent)
//   set [--int|--float|--text] KEY VALUE  keeps an existing key's kind; a new key is an
//                                         int if VALUE reads as one, else a float, else text
//   delete KEY                            (exit 1 when absent)
// Returns the exit status: 0 done, 1 refused, 2 bad usage (usage text on `err`).
int runPrefsCommand(Prefs& prefs, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace platform
