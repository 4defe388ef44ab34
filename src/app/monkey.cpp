#include "app/monkey.h"

#include <random>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_actions.h"

namespace app {
namespace {

const char* const kKeys[] = {"Escape", "Tab", "Up", "Down", "Left", "Right", "Space", "Return"};
const char* const kAnswers[] = {"ad ready",          "ad unready",       "ad next finished", "ad next skipped",
                                "ad next failed",    "purchase confirm", "purchase cancel"};

std::string inQuotes(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Names of the widgets a player could press now, in scene order.
std::vector<std::string> pressableWidgets(platform::Scene& scene) {
    std::vector<std::string> names;
    for (const auto& object : scene.objects()) {
        auto* widget = object->getComponent<platform::ui::Selectable>();
        // Quit ends the run; the monkey plays on instead.
        if (object->name().find("Quit") != std::string::npos) continue;
        if (widget && widget->isInteractable() && platform::ui::isShown(*object)) names.push_back(object->name());
    }
    return names;
}

std::string nextAction(std::mt19937_64& random, platform::Scene& scene) {
    int roll = int(random() % 100);
    if (roll < 45) {
        auto widgets = pressableWidgets(scene);
        if (!widgets.empty()) return "press " + inQuotes(widgets[random() % widgets.size()]);
    }
    if (roll < 65) return std::string("key ") + kKeys[random() % std::size(kKeys)];
    if (roll < 75) return "clock +" + std::to_string(random() % (3 * 86400));
    if (roll < 85) return kAnswers[random() % std::size(kAnswers)];
    return "wait " + std::to_string(double(random() % 300) / 100.0);
}

constexpr int kCars = 17;

// The cars the store says the player owns ("CarP#" + index is 1).
std::vector<bool> ownedCars(const platform::Prefs& prefs) {
    std::vector<bool> owned;
    for (int car = 0; car < kCars; ++car) owned.push_back(prefs.getInt("CarP#" + std::to_string(car), 0) == 1);
    return owned;
}

// What must hold after every action, given what held before it; empty when it holds.
std::string brokenInvariant(const platform::Prefs& prefs, const std::vector<bool>& ownedBefore) {
    for (const char* key : {"Gold", "Diamonds"}) {
        int value = prefs.getInt(key, 0);
        if (value < 0) return std::string(key) + " fell to " + std::to_string(value);
    }
    std::vector<bool> owned = ownedCars(prefs);
    for (int car = 0; car < kCars; ++car)
        if (ownedBefore[size_t(car)] && !owned[size_t(car)]) return "the player no longer owns car " + std::to_string(car);
    return {};
}

}  // namespace

int runMonkey(platform::Engine& engine, platform::FakeClock& clock, const MonkeyOptions& options, std::ostream& out,
              std::ostream& err) {
    std::vector<std::string> errors;
    int sink = platform::log::addSink([&errors](platform::log::Level level, std::string_view line) {
        if (level >= platform::log::Level::Error) errors.emplace_back(line);
    });
    ScriptRunner runner(engine, &clock);
    std::mt19937_64 random(options.seed);
    std::vector<std::string> actions;
    std::string broken;
    const double end = engine.time().time + options.seconds;
    std::vector<bool> owned = ownedCars(engine.prefs());
    broken = brokenInvariant(engine.prefs(), owned);
    while (engine.time().time < end && broken.empty()) {
        actions.push_back(nextAction(random, engine.scene()));
        // A refused action (a hidden widget, no purchase waiting) is a player's mistake, not a fault.
        runner.runLine(actions.back());
        engine.runFrames(1);
        broken = brokenInvariant(engine.prefs(), owned);
        owned = ownedCars(engine.prefs());
        if (broken.empty() && !errors.empty()) broken = "an error was logged: " + errors.front();
        if (engine.quitRequested()) break;
    }
    platform::log::removeSink(sink);
    if (broken.empty()) {
        out << "monkey: " << actions.size() << " actions in " << options.seconds << " s of game time, seed "
            << options.seed << ": every check held\n";
        return 0;
    }
    err << "monkey: seed " << options.seed << ", after " << actions.size() << " actions: " << broken << "\n"
        << "monkey: the actions as a script (replay on a fresh data directory with --seed " << options.seed
        << " --script FILE):\n";
    for (const auto& action : actions) err << action << "\n";
    return 1;
}

}  // namespace app
