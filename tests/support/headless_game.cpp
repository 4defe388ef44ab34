/*
 * Builds an engine on a data directory with a fake clock and drives it by frames and script lines.
 * The constructor and restart both go through open, which creates the clock, the engine and then
 * the script runner, and boots if asked. Closing goes the other way, runner before engine, because
 * the runner was given references into the game.
 */
#include "headless_game.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ui/ui_actions.h"

namespace testing_support {

std::string makeTempDir(const std::string& prefix) {
    auto base = std::filesystem::temp_directory_path() / (prefix + "-XXXXXX");
    // mkdtemp overwrites the six X characters in place, so it needs a writable string; the prefix
    // "run" might end as run-a1B2c3.
    std::string pattern = base.string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    return pattern;
}

HeadlessGame::HeadlessGame(HeadlessOptions options) : options_(std::move(options)) {
    clockNow_ = options_.clockStart;
    if (options_.dataDir.empty()) {
        // The new path goes into the options so that a restart opens the same directory; ownsDir_
        // marks it for deletion, which a caller's directory is spared.
        options_.dataDir = makeTempDir("gridline-test");
        ownsDir_ = true;
    }
    open();
}

HeadlessGame::~HeadlessGame() {
    runner_.reset();
    // The engine is closed before its data directory is removed, so nothing in it still works on
    // deleted files.
    game_.engine.reset();
    if (ownsDir_) {
        std::error_code ignored;
        std::filesystem::remove_all(options_.dataDir, ignored);
    }
}

platform::GameObject& HeadlessGame::object(const std::string& name) {
    auto* found = scene().findIncludingInactive(name);
    if (!found) throw std::runtime_error("no object named '" + name + "'");
    return *found;
}

void HeadlessGame::open() {
    app::GameOptions o;
    o.dataDir = options_.dataDir;
    o.seed = options_.seed;
    if (!options_.assetsDir.empty()) o.assetsDir = options_.assetsDir;
    auto clock = std::make_unique<platform::FakeClock>(clockNow_);
    // The plain pointer must be taken before the move, which leaves the unique_ptr empty. The
    // clock then belongs to the game, and clock_ only refers to it.
    clock_ = clock.get();
    o.clock = std::move(clock);
    game_ = app::createGame(std::move(o));
    runner_ = std::make_unique<app::ScriptRunner>(*game_.engine, clock_);
    if (options_.boot) {
        bool booted = options_.firstScene.empty() ? engine().boot() : engine().boot(options_.firstScene);
        EXPECT_TRUE(booted) << "the game did not boot";
    }
}

void HeadlessGame::restart() {
    // The time is read before the engine goes, since the clock was handed over to the game; open
    // starts the new clock from it.
    clockNow_ = clock_->nowLocalSeconds();
    runner_.reset();
    game_.engine.reset();
    open();
}

bool HeadlessGame::waitForScene(const std::string& name, double maxGameSeconds) {
    // The limit counts game time, not real time. No frame runs if the scene is already current.
    double until = engine().time().time + maxGameSeconds;
    while (engine().scenes().current() != name && engine().time().time < until) engine().runFrames(1);
    return engine().scenes().current() == name;
}

void HeadlessGame::run(const std::string& scriptLines) {
    auto failure = runner_->runText(scriptLines);
    // ADD_FAILURE marks the test as failed but does not stop it, so the caller's next lines still
    // run.
    if (failure) ADD_FAILURE() << "script line " << failure->line << ": " << failure->message;
}

void HeadlessGame::press(const std::string& objectName) { run("press \"" + objectName + "\""); }

std::string HeadlessGame::text(const std::string& objectName) {
    auto* object = scene().findIncludingInactive(objectName);
    if (!object) {
        ADD_FAILURE() << "no object named '" << objectName << "'";
        return {};
    }
    auto value = platform::ui::widgetText(*object);
    if (!value) ADD_FAILURE() << "'" << objectName << "' shows no text";
    return value.value_or("");
}

bool HeadlessGame::logContains(const std::string& text) const {
    for (auto& line : runner_->logLines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace testing_support
