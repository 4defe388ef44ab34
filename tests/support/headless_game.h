#pragma once
// A headless game for tests: boots on a fresh temporary data directory with a fake
// device clock, and offers the actions a test needs (advance time, press widgets,
// read the store, wait for a scene). The directory is removed afterwards.
#include <memory>
#include <optional>
#include <string>

#include "app/game.h"
#include "app/script_runner.h"

namespace testing_support {

struct HeadlessOptions {
    bool boot = true;                 // load the first scene
    std::string firstScene;           // instead of the build's first scene
    uint64_t seed = 1;
    double clockStart = 1735689600;   // 2025-01-01 00:00:00 on the device clock
    std::string dataDir;              // reuse a directory (kept afterwards); empty: a fresh one
    std::string assetsDir;            // the game's assets when empty
};

class HeadlessGame {
public:
    explicit HeadlessGame(HeadlessOptions options = {});
    ~HeadlessGame();

    platform::Engine& engine() { return *game_.engine; }
    platform::Prefs& prefs() { return game_.engine->prefs(); }
    platform::FakeClock& clock() { return *clock_; }
    platform::Scene& scene() { return game_.engine->scene(); }
    const std::string& dataDir() const { return game_.dataDir; }
    app::ScriptRunner& script() { return *runner_; }

    void advance(double gameSeconds) { engine().runFor(gameSeconds); }
    void frames(int count) { engine().runFrames(count); }
    // Runs until the named scene is loaded; false if it does not come within the time.
    bool waitForScene(const std::string& name, double maxGameSeconds = 30);
    std::string sceneName() { return engine().scenes().current(); }
    // The scene's object of that name, shown or hidden; throws when there is none.
    platform::GameObject& object(const std::string& name);
    bool shown(const std::string& name) { return object(name).activeInHierarchy(); }

    // Script commands, failing the test with the message when they fail.
    void run(const std::string& scriptLines);
    void press(const std::string& objectName);
    std::string text(const std::string& objectName);

    // Closes the game and opens it again on the same data directory and clock moment.
    void restart();
    bool logContains(const std::string& text) const;

private:
    void open();
    HeadlessOptions options_;
    bool ownsDir_ = false;
    platform::FakeClock* clock_ = nullptr;
    double clockNow_ = 0;
    app::Game game_;
    std::unique_ptr<app::ScriptRunner> runner_;
};

// A fresh empty directory under the system's temporary folder.
std::string makeTempDir(const std::string& prefix);

}  // namespace testing_support
