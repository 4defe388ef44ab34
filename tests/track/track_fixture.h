#pragma once
// A headless game with one level template built in an empty scene, and helpers to look at it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "asset_folder.h"
#include "headless_game.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "track/race_track.h"

namespace track_test {

// The levels the race loads, by resource path.
inline const std::vector<std::string>& levelPaths() {
    static const std::vector<std::string> paths = {
        "Levels\\Levels 1", "Levels\\Levels 2", "Levels\\Levels 3", "Levels\\Levels 4", "Levels\\Levels 5",
        "Levels\\Levels 6", "Levels\\Levels 7", "Levels\\Levels 8", "Demo Scene\\Demo Gameplay",
    };
    return paths;
}

// Collects the error lines logged while it lives.
struct ErrorLog {
    std::vector<std::string> lines;
    int sink;
    ErrorLog() {
        sink = platform::log::addSink([this](platform::log::Level level, std::string_view line) {
            if (level >= platform::log::Level::Error) lines.emplace_back(line);
        });
    }
    ~ErrorLog() { platform::log::removeSink(sink); }
    bool contains(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

struct BuiltLevel {
    std::unique_ptr<testing_support::HeadlessGame> game;
    platform::GameObject* root = nullptr;
    track::RaceTrack* track = nullptr;
    std::vector<std::string> errors;

    platform::Scene& scene() { return game->scene(); }
    std::vector<platform::GameObject*> tagged(const std::string& tag) { return scene().findAllWithTag(tag); }
};

// Boots the game without its first scene (an empty scene) and builds the template at the origin.
inline BuiltLevel buildLevel(const std::string& path, const std::string& assetsDir = "") {
    BuiltLevel out;
    out.game = std::make_unique<testing_support::HeadlessGame>(
        testing_support::HeadlessOptions{.boot = false, .assetsDir = assetsDir});
    ErrorLog log;
    out.root = out.game->engine().instantiate(path, platform::Vec3(0), platform::identityRotation());
    out.track = out.root ? out.root->getComponent<track::RaceTrack>() : nullptr;
    out.errors = log.lines;
    return out;
}

}  // namespace track_test
