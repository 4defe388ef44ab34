/*
 * Runs a text script against the engine by splitting each line into words and calling the command
 * registered under the first. Control goes from runFile to runText, which counts lines and stops
 * at the first failure, then to runLine, which finds the command and turns its exceptions into
 * messages. Commands return an empty optional for success or a message for failure. Those that act
 * on widgets or keys also run a frame, so the game has handled the input before the next line. The
 * runner gathers log lines from its construction on, and expect-log searches them.
 */
#include "app/script_runner.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <variant>

#include "app/race_script_commands.h"
#include "app/store_script_commands.h"
#include "platform/log.h"
#include "platform/prefs/prefs_command.h"
#include "platform/ui/ui_actions.h"
#include "platform/ui/ui_system.h"

namespace app {

// Accepts the text only if std::stod uses all of it: "12abc" stops after 2 of 5 characters and is
// refused. Empty text and "1e999" make stod throw, which also ends as nothing, and "inf" and "nan"
// parse but fail the finite test. Callers can therefore compare and cast the value without meeting
// a NaN.
std::optional<double> scriptNumber(const std::string& text) {
    try {
        size_t used = 0;
        double v = std::stod(text, &used);
        if (used == text.size() && std::isfinite(v)) return v;
    } catch (...) {
    }
    return std::nullopt;
}

namespace {

using Result = std::optional<std::string>;
constexpr auto number = scriptNumber;

// Writes a limit for a message without padding: 3600 gives "3600", where std::to_string would give
// "3600.000000".
std::string formatBound(double v) {
    std::ostringstream out;
    out.precision(15);
    out << v;
    return out.str();
}

// Puts the words from index first back together with one space between them. Runs of spaces
// between bare words are lost, while those inside a quoted argument stay. With no words left the
// result is empty.
std::string joinFrom(const ScriptRunner::Args& args, size_t first) {
    std::string out;
    for (size_t i = first; i < args.size(); ++i) out += (i > first ? " " : "") + args[i];
    return out;
}

// The minimum counts the command's own name, which is args[0], so 2 means one argument. This form
// sets no upper limit and serves commands that end in free text.
Result needArgs(const ScriptRunner::Args& args, size_t min, const char* usage) {
    if (args.size() < min) return std::string("usage: ") + usage;
    return std::nullopt;
}

// For commands whose arguments are all words (no trailing text): extra ones are a mistake.
Result needArgs(const ScriptRunner::Args& args, size_t min, size_t max, const char* usage) {
    if (args.size() < min) return std::string("usage: ") + usage;
    // args[max] is the first surplus word: "wait 1 2" with a maximum of 2 complains about '2'.
    if (args.size() > max) return "'" + args[0] + "' takes no argument '" + args[max] + "' (usage: " + usage + ")";
    return std::nullopt;
}

// A script runs in seconds of real time, so no command may ask for more than these.
constexpr double kMaxWaitSeconds = 3600;      // of game time, for wait and wait-scene
constexpr double kMaxFrames = 216000;         // an hour of frames
constexpr double kMaxDragPixels = 10000;
// The device clock stays within the years a clock stamp can name (1970 to 9999).
constexpr double kLatestClock = 253402300799;

// A number within [low, high], or an error naming what was wanted.
std::variant<double, std::string> boundedNumber(const std::string& text, double low, double high, const char* what) {
    // Both limits are allowed values. The caller must look for the string alternative before
    // taking the double, since std::get throws on the wrong one.
    auto v = number(text);
    if (!v) return std::string(what) + " must be a number, not '" + text + "'";
    if (*v < low || *v > high)
        return std::string(what) + " must be from " + formatBound(low) + " to " + formatBound(high) + ", not " + text;
    return *v;
}

}  // namespace

// The log sink keeps a pointer to this runner, so the runner must stay at one address and must
// remove the sink before it goes. The clock may be null, in which case the clock command refuses
// to run. The built-in commands are registered first, so a store or race command of the same name
// would replace one.
ScriptRunner::ScriptRunner(platform::Engine& engine, platform::FakeClock* clock) : engine_(engine), clock_(clock) {
    logSink_ = platform::log::addSink([this](platform::log::Level, std::string_view line) { logLines_.emplace_back(line); });
    addBuiltInCommands();
    addStoreScriptCommands(*this);
    addRaceScriptCommands(*this);
}

ScriptRunner::~ScriptRunner() { platform::log::removeSink(logSink_); }

// A name registered twice keeps the later command.
void ScriptRunner::addCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }

// Splits at whitespace, with double quotes keeping spaces inside one token. A quote has this
// meaning only at the start of a token: a"b c" gives the two tokens a"b and c". An empty pair of
// quotes gives an empty token, which is how a script passes an empty value. On an unclosed quote
// the tokens found so far are dropped and error is set.
std::vector<std::string> ScriptRunner::tokenize(const std::string& line, std::string* error) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < line.size()) {
        if (std::isspace((unsigned char)line[i])) { ++i; continue; }
        std::string token;
        if (line[i] == '"') {
            size_t end = ++i;
            while (end < line.size() && line[end] != '"') {
                // Inside quotes a backslash makes the next character literal, so "a\"b" gives a"b.
                // The length test keeps a backslash at the very end of the line from stepping past
                // it.
                if (line[end] == '\\' && end + 1 < line.size()) ++end;
                token += line[end++];
            }
            if (end >= line.size()) {
                if (error) *error = "unclosed quote";
                return {};
            }
            i = end + 1;
        } else {
            while (i < line.size() && !std::isspace((unsigned char)line[i])) token += line[i++];
        }
        tokens.push_back(token);
    }
    return tokens;
}

std::optional<std::string> ScriptRunner::runLine(const std::string& raw) {
    std::string line = raw;
    // The carriage return is in the set so that a blank line of a file with CRLF endings counts as
    // blank. A # starts a comment only as the first visible character; further on it is ordinary
    // text.
    auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') return std::nullopt;
    std::string error;
    auto args = tokenize(line, &error);
    if (!error.empty()) return error;
    // A line of nothing but form feeds or vertical tabs gets past the blank test above, yet gives
    // no tokens, and args[0] must not be read then.
    if (args.empty()) return std::nullopt;
    auto it = commands_.find(args[0]);
    if (it == commands_.end()) return "unknown command '" + args[0] + "'";
    try {
        // An exception thrown below a command becomes an ordinary failure message, so runText can
        // still attach the line number.
        return it->second(args);
    } catch (const std::exception& e) {
        return "command '" + args[0] + "' failed: " + e.what();
    }
}

std::optional<ScriptFailure> ScriptRunner::runText(const std::string& text) {
    // A byte-order mark, as some editors save UTF-8, is not part of the first command.
    std::istringstream in(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number matches what an editor shows,
        // starting at 1.
        ++number;
        if (line.find('\0') != std::string::npos)
            return ScriptFailure{number, "the line holds a NUL byte; a script is text"};
        if (auto failure = runLine(line)) return ScriptFailure{number, *failure};
    }
    return std::nullopt;
}

std::optional<ScriptFailure> ScriptRunner::runFile(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return ScriptFailure{0, "script " + path + " is a directory"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return ScriptFailure{0, "cannot read script " + path};
    std::stringstream all;
    // An empty file sets the fail bit on all and not on in, so it passes as a script without
    // commands.
    all << in.rdbuf();
    if (in.bad()) return ScriptFailure{0, "cannot read script " + path};
    return runText(all.str());
}

void ScriptRunner::addBuiltInCommands() {
    // e refers to the engine itself, so lambdas that capture it by reference stay valid after this
    // method returns. The helpers below are locals, so the commands must copy them.
    auto& e = engine_;
    // Inactive objects are found as well; expect-active could not otherwise confirm that one is
    // inactive.
    auto findObject = [&e](const std::string& name) { return e.scene().findIncludingInactive(name); };
    auto noObject = [](const std::string& name) { return "no object named '" + name + "'"; };

    addCommand("wait", [&e](const Args& a) -> Result {
        if (auto bad = needArgs(a, 2, 2, "wait SECONDS")) return bad;
        auto s = boundedNumber(a[1], 0, kMaxWaitSeconds, "wait's seconds");
        if (auto* error = std::get_if<std::string>(&s)) return *error;
        e.runFor(std::get<double>(s));
        return std::nullopt;
    });
    addCommand("frames", [&e](const Args& a) -> Result {
        if (auto bad = needArgs(a, 2, 2, "frames N")) return bad;
        auto n = boundedNumber(a[1], 0, kMaxFrames, "frames' count");
        if (auto* error = std::get_if<std::string>(&n)) return *error;
        double count = std::get<double>(n);
        // Checked before the cast, which would quietly turn 2.5 into 2. The upper bound already
        // makes the count fit an int.
        if (count != std::floor(count)) return "frames needs a whole count, not " + a[1];
        e.runFrames(int(count));
        return std::nullopt;
    });
    addCommand("wait-scene", [&e](const Args& a) -> Result {
        if (auto bad = needArgs(a, 2, 3, "wait-scene NAME [SECONDS]")) return bad;
        double limit = 30;
        if (a.size() > 2) {
            auto s = boundedNumber(a[2], 0, kMaxWaitSeconds, "wait-scene's seconds");
            if (auto* error = std::get_if<std::string>(&s)) return *error;
            limit = std::get<double>(s);
        }
        // The limit is in game time. If the scene is already the current one no frame runs, and a
        // request to quit ends the wait early, with the failure below unless the scene has loaded.
        double until = e.time().time + limit;
        while (e.scenes().current() != a[1] && e.time().time < until && !e.quitRequested()) e.runFrames(1);
        if (e.scenes().current() != a[1])
            return "scene '" + a[1] + "' did not load within " + std::to_string(int(limit)) + " s; the scene is '" + e.scenes().current() + "'";
        return std::nullopt;
    });
    addCommand("load-scene", [&e](const Args& a) -> Result {
        if (auto bad = needArgs(a, 2, 2, "load-scene NAME")) return bad;
        e.scenes().loadSceneAsync(a[1]);
        // The load is asynchronous and needs frames to finish; ten is the most it gets. The
        // scene's name decides the outcome, not the end of loading.
        for (int i = 0; i < 10 && e.scenes().loading(); ++i) e.runFrames(1);
        if (e.scenes().current() != a[1]) return "scene '" + a[1] + "' did not load";
        return std::nullopt;
    });
    // Builds the handler that press, down and up share: find the object, apply the action, then
    // run one frame so that the game reacts before the next line. The action returns a message on
    // failure, which gets the object's name in front, and no frame runs then.
    auto widgetAction = [this, findObject, noObject](const char* usage, auto action) {
        return [this, findObject, noObject, usage, action](const Args& a) -> Result {
            if (auto bad = needArgs(a, 2, 2, usage)) return bad;
            auto* object = findObject(a[1]);
            if (!object) return noObject(a[1]);
            if (auto failure = action(*object)) return a[1] + ": " + *failure;
            engine_.runFrames(1);
            return std::nullopt;
        };
    };
    addCommand("press", widgetAction("press NAME", [](platform::GameObject& o) { return platform::ui::pressWidget(o); }));
    addCommand("down", widgetAction("down NAME", [](platform::GameObject& o) { return platform::ui::pointerDownOn(o); }));
    addCommand("up", widgetAction("up NAME", [](platform::GameObject& o) { return platform::ui::pointerUpOn(o); }));
    addCommand("set-value", [this, findObject, noObject](const Args& a) -> Result {
        if (auto bad = needArgs(a, 3, "set-value NAME VALUE")) return bad;
        auto* object = findObject(a[1]);
        if (!object) return noObject(a[1]);
        if (auto failure = platform::ui::setWidgetValue(*object, joinFrom(a, 2))) return a[1] + ": " + *failure;
        engine_.runFrames(1);
        return std::nullopt;
    });
    addCommand("key", [&e](const Args& a) -> Result {
        if (auto bad = needArgs(a, 2, 2, "key [MODIFIER+]NAME")) return bad;
        // "Shift+Tab": the modifiers are held while the key goes down and up.
        std::vector<std::string> held;
        std::string key = a[1];
        // Peels off one modifier at a time: "Shift+Tab" holds Shift and leaves Tab. A lone "+" is
        // a key in itself, and "Shift++" holds Shift and leaves "+", because the loop stops at a
        // single character. A plus in first place is not a separator either.
        for (size_t plus; key.size() > 1 && (plus = key.find('+')) != std::string::npos && plus > 0;) {
            held.push_back(key.substr(0, plus));
            key = key.substr(plus + 1);
        }
        for (auto& m : held) e.input().keyDown(m);
        e.input().keyDown(key);
        e.input().keyUp(key);
        e.runFrames(1);
        // The modifiers are let go only after the frame, so code that asks for their state while
        // that frame runs still finds them held.
        for (auto& m : held) e.input().keyUp(m);
        return std::nullopt;
    });
    addCommand("type", [&e](const Args& a) -> Result {
        if (auto bad = needArgs(a, 2, "type TEXT")) return bad;
        // Typing needs a field in edit mode, so a script presses the field first.
        if (!e.service<platform::ui::UiSystem>().editingField())
            return std::string("no input field is being edited; press one first");
        e.input().text(joinFrom(a, 1));
        e.runFrames(1);
        return std::nullopt;
    });
    addCommand("tilt", [&e](const Args& a) -> Result {
        if (auto bad = needArgs(a, 2, 2, "tilt VALUE")) return bad;
        auto v = boundedNumber(a[1], -1, 1, "tilt");
        if (auto* error = std::get_if<std::string>(&v)) return *error;
        // Sets the axis without running a frame, so a wait or frames command has to follow for the
        // game to act on it.
        e.input().setAxis("Horizontal", float(std::get<double>(v)));
        return std::nullopt;
    });
    addCommand("drag", [&e](const Args& a) -> Result {
        if (auto bad = needArgs(a, 3, 3, "drag DX DY")) return bad;
        auto dxOrError = boundedNumber(a[1], -kMaxDragPixels, kMaxDragPixels, "drag's pixels");
        auto dyOrError = boundedNumber(a[2], -kMaxDragPixels, kMaxDragPixels, "drag's pixels");
        if (auto* error = std::get_if<std::string>(&dxOrError)) return *error;
        if (auto* error = std::get_if<std::string>(&dyOrError)) return *error;
        std::optional<double> dx = std::get<double>(dxOrError), dy = std::get<double>(dyOrError);
        // A finger from the middle of the screen, moved over ten frames.
        platform::Vec2 at(640, 360), step(float(*dx / 10), float(*dy / 10));
        e.input().pointer(platform::PointerPhase::Down, at);
        e.runFrames(1);
        // Each move gets a frame of its own. "drag 120 0" goes 12 pixels a frame from (640, 360)
        // to (760, 360), and takes twelve frames with the press and the release.
        for (int i = 0; i < 10; ++i) {
            at += step;
            e.input().pointer(platform::PointerPhase::Move, at);
            e.runFrames(1);
        }
        e.input().pointer(platform::PointerPhase::Up, at);
        e.runFrames(1);
        return std::nullopt;
    });
    addCommand("clock", [this](const Args& a) -> Result {
        if (auto bad = needArgs(a, 2, 2, "clock +SECONDS")) return bad;
        if (!clock_) return std::string("the device clock is real here; clock needs a test clock");
        auto text = a[1];
        // A sign makes the value a step from the present time, and a bare number is the time
        // itself. With the clock at 1000, "+3600" gives 4600, "3600" gives 3600, and "-3600" gives
        // -2600, which is refused below.
        bool relative = !text.empty() && (text[0] == '+' || text[0] == '-');
        auto v = number(relative && text[0] == '+' ? text.substr(1) : text);
        if (!v) return "clock needs +SECONDS or -SECONDS, not '" + text + "'";
        double target = relative ? clock_->nowLocalSeconds() + *v : *v;
        if (target < 0 || target > kLatestClock)
            return "clock " + text + " would move the device clock outside the years 1970 to 9999";
        clock_->set(target);
        return std::nullopt;
    });
    addCommand("set-pref", [&e](const Args& a) -> Result {
        if (auto bad = needArgs(a, 3, "set-pref KEY VALUE")) return bad;
        // The value is stored through the prefs command's own code. Its normal output is dropped,
        // and its error text becomes the failure message.
        std::ostringstream out, err;
        std::vector<std::string> args{"set", a[1], joinFrom(a, 2)};
        if (platform::runPrefsCommand(e.prefs(), args, out, err) != 0) return err.str();
        return std::nullopt;
    });
    addCommand("expect-scene", [&e](const Args& a) -> Result {
        if (auto bad = needArgs(a, 2, 2, "expect-scene NAME")) return bad;
        if (e.scenes().current() != a[1]) return "expected scene '" + a[1] + "', the scene is '" + e.scenes().current() + "'";
        return std::nullopt;
    });
    addCommand("expect-text", [findObject, noObject](const Args& a) -> Result {
        if (auto bad = needArgs(a, 3, "expect-text NAME TEXT")) return bad;
        auto* object = findObject(a[1]);
        if (!object) return noObject(a[1]);
        auto text = platform::ui::widgetText(*object);
        if (!text) return "'" + a[1] + "' shows no text";
        auto want = joinFrom(a, 2);
        // The whole text must match. Where the widget shows two spaces in a row the expected text
        // has to be quoted, since bare words are joined with one.
        if (*text != want) return "expected '" + a[1] + "' to show \"" + want + "\", it shows \"" + *text + "\"";
        return std::nullopt;
    });
    addCommand("expect-active", [findObject, noObject](const Args& a) -> Result {
        if (auto bad = needArgs(a, 3, 3, "expect-active NAME true|false")) return bad;
        if (a[2] != "true" && a[2] != "false") return std::string("expect-active takes true or false");
        auto* object = findObject(a[1]);
        if (!object) return noObject(a[1]);
        bool want = a[2] == "true";
        if (object->activeInHierarchy() != want)
            return "expected '" + a[1] + "' to be " + (want ? "active" : "inactive") + ", it is " +
                   (object->activeInHierarchy() ? "active" : "inactive");
        return std::nullopt;
    });
    addCommand("expect-selected", [&e](const Args& a) -> Result {
        if (auto bad = needArgs(a, 2, "expect-selected NAME|nothing")) return bad;
        auto* selected = e.service<platform::ui::UiSystem>().selected();
        // With no selection the name compared is "nothing", so the same test covers both cases.
        std::string have = selected ? selected->name() : "nothing";
        if (have != joinFrom(a, 1)) return "expected '" + joinFrom(a, 1) + "' to be selected, '" + have + "' is";
        return std::nullopt;
    });
    addCommand("expect-pref", [&e](const Args& a) -> Result {
        if (auto bad = needArgs(a, 3, "expect-pref KEY VALUE")) return bad;
        auto& prefs = e.prefs();
        // The kind the value is stored as chooses the comparison, not the look of the expected
        // text. An absent key fails whatever value is expected, so the defaults passed to the
        // getters below never decide the result.
        auto kind = prefs.kindOf(a[1]);
        auto want = joinFrom(a, 2);
        if (!kind) return "expected \"" + a[1] + "\" = " + want + ", the key is absent";
        switch (*kind) {
            case platform::PrefKind::Int: {
                auto v = number(want);
                int have = prefs.getInt(a[1], 0);
                // Compared as doubles, so "1.0" matches a stored 1 and "1.5" does not.
                if (!v || double(have) != *v) return "expected \"" + a[1] + "\" = " + want + ", it is " + std::to_string(have);
                break;
            }
            case platform::PrefKind::Float: {
                auto v = number(want);
                float have = prefs.getFloat(a[1], 0);
                // A stored float rarely equals the decimal in the script, so a small gap is
                // allowed, growing with the expected value above 1: 0.0001 for 0.5, and 0.2 for
                // 2000.
                if (!v || std::abs(double(have) - *v) > 1e-4 * std::max(1.0, std::abs(*v)))
                    return "expected \"" + a[1] + "\" = " + want + ", it is " + std::to_string(have);
                break;
            }
            case platform::PrefKind::Text: {
                auto have = prefs.getString(a[1], "");
                // Text is compared character by character, so a stored "1.0" does not match 1.
                if (have != want) return "expected \"" + a[1] + "\" = \"" + want + "\", it is \"" + have + "\"";
                break;
            }
        }
        return std::nullopt;
    });
    addCommand("expect-no-pref", [&e](const Args& a) -> Result {
        if (auto bad = needArgs(a, 2, 2, "expect-no-pref KEY")) return bad;
        if (e.prefs().hasKey(a[1])) return "expected no \"" + a[1] + "\", it is stored";
        return std::nullopt;
    });
    addCommand("expect-log", [this](const Args& a) -> Result {
        if (auto bad = needArgs(a, 2, "expect-log TEXT")) return bad;
        auto want = joinFrom(a, 1);
        // Searches each line gathered since the runner was made, and removes none. A line logged
        // long before this command still counts, and the same one can satisfy several
        // expectations.
        for (auto& line : logLines_)
            if (line.find(want) != std::string::npos) return std::nullopt;
        return "no log line contains \"" + want + "\"";
    });
}

}  // namespace app
