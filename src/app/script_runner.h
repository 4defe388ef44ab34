#pragma once
// Runs a script of one command per line against a headless game, for tests and for
// anyone checking behaviour by hand. Stops at the first failed expectation with the
// line number and a clear message.
//
//   # comment
//   wait 2.5                      game seconds
//   frames 10
//   wait-scene "Main Menu" 10     run until that scene is loaded (at most 10 s)
//   load-scene Splash             load a scene now (as the game would, asynchronously)
//   press "Play Button"           click a widget by object name (down, up, click)
//   down NAME / up NAME
//   key Escape                    press and release a key (Tab, Return, Backspace, Left, ...);
//   key Shift+Tab                 with modifiers held
//   type "Ace Racer"              text typed into the input field being edited
//   tilt -0.5                     the "Horizontal" axis
//   drag 120 0                    a finger dragged across the screen
//   clock +3600                   the device clock moves on (in scripts it moves only so)
//   set-pref "Demo" 1
//   expect-scene Gameplay
//   expect-text NAME TEXT
//   expect-active NAME true
//   expect-selected NAME          the interface's selected object (or "nothing")
//   expect-pref "Set Splash" 0    expect-no-pref KEY
//   expect-log TEXT               a log line since the script began contains TEXT
//
// Names and values with spaces go in double quotes; a trailing TEXT may also be bare words.
// Other commands refuse extra arguments. Numbers are bounded so a script ends in sensible
// time: wait and wait-scene at most 3600 s, frames a whole count up to 216000, tilt -1..1,
// drag within 10000 px, and the clock within the years 1970 to 9999. A UTF-8 byte-order
// mark is skipped; a line with a NUL byte, a directory or an unreadable file fails.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace app {

// A script argument as a finite number; nothing when it is not one, whole.
std::optional<double> scriptNumber(const std::string& text);

struct ScriptFailure {
    int line;
    std::string message;
};

class ScriptRunner {
public:
    using Args = std::vector<std::string>;
    // A command returns an error message, or nothing when it passed.
    using Command = std::function<std::optional<std::string>(const Args&)>;

    ScriptRunner(platform::Engine& engine, platform::FakeClock* clock);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Later features add their own commands (adverts, purchases, race state) here.
    void addCommand(const std::string& name, Command command);

    std::optional<ScriptFailure> runText(const std::string& text);
    std::optional<ScriptFailure> runFile(const std::string& path);
    // One line; an error message when it fails.
    std::optional<std::string> runLine(const std::string& line);

    platform::Engine& engine() { return engine_; }
    const std::vector<std::string>& logLines() const { return logLines_; }

    static std::vector<std::string> tokenize(const std::string& line, std::string* error);

private:
    void addBuiltInCommands();
    platform::Engine& engine_;
    platform::FakeClock* clock_;
    std::map<std::string, Command> commands_;
    std::vector<std::string> logLines_;
    int logSink_ = 0;
};

}  // namespace app
