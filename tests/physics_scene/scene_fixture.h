/*
 * Tests derive from PhysicsScene, call boot with JSON object records and then reach objects,
 * bodies and the physics service by name. Booting writes a build file and a scene file into a
 * temporary asset folder and starts a headless game on it. A Reporter placed in such a scene, or
 * attached later, stores its reports in order and can pass them on to a handler the test sets.
 */
#pragma once
// A throwaway scene of physics objects, and a component that notes the reports it gets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "asset_folder.h"
#include "headless_game.h"
#include "platform/component_types.h"
#include "platform/game_object.h"
#include "platform/physics_scene/physics_events.h"
#include "platform/physics_scene/physics_service.h"
#include "platform/physics_scene/rigidbody.h"

namespace physics_scene_test {

class Reporter : public platform::Component {
public:
    // Holds copies of the names and tags, not pointers, so a record stays readable after the
    // object it speaks of is gone.
    struct Seen {
        std::string what;   // "enter", "exit", "contact"
        std::string other;
        std::string otherTag;
        std::string otherBody;
        platform::Vec3 normal{0.0f};
    };
    void onTriggerEnter(const platform::TriggerEvent& e) override { note("enter", e.other, e.otherTag, e.otherBody, {}); }
    void onTriggerExit(const platform::TriggerEvent& e) override { note("exit", e.other, e.otherTag, e.otherBody, {}); }
    void onContactStay(const platform::ContactEvent& e) override { note("contact", e.other, e.otherTag, e.otherBody, e.normal); }

    int count(const std::string& what) const {
        int n = 0;
        for (auto& s : seen) n += s.what == what;
        return n;
    }
    std::vector<Seen> seen;
    // Runs inside the report, as a game handler would.
    std::function<void(const Seen&)> onReport;

private:
    void note(const char* what, platform::GameObject* other, std::string_view tag, platform::GameObject* body, platform::Vec3 n) {
        // The record is stored before the handler runs, so a count taken inside the handler
        // includes it. A report without another object or body gives an empty name. The handler
        // receives a reference into seen, which holds only until the next record is added.
        seen.push_back({what, other ? other->name() : "", std::string(tag), body ? body->name() : "", n});
        if (onReport) onReport(seen.back());
    }
};

// Ground: a flat static mesh 200 m across at height 0, tagged "Ground".
inline const char* kGround = R"({"name": "Ground", "tag": "Ground", "components": [{"type": "MeshCollider",
    "vertices": [-100, 0, -100,  100, 0, -100,  100, 0, 100,  -100, 0, 100], "triangles": [0, 2, 1,  0, 3, 2]}]})";

class PhysicsScene : public ::testing::Test {
protected:
    // Boots a scene made of the given object entries (JSON records, comma separated).
    void boot(const std::string& objects) {
        // A fixed step of 0.01 s makes 100 physics steps per second of game time, which the tests'
        // contact counts rely on.
        assets.write("build.json", R"({"scenes": ["Test"], "fixedStep": 0.01})");
        assets.write("scenes/Test.json", "{\"objects\": [" + objects + "]}");
        // The game is created without booting, because the Reporter type must be registered before
        // a scene that names it is loaded.
        game = std::make_unique<testing_support::HeadlessGame>(
            testing_support::HeadlessOptions{.boot = false, .assetsDir = assets.path()});
        game->engine().types().add<Reporter>("Reporter");
        ASSERT_TRUE(game->engine().boot());
    }
    platform::GameObject& object(const std::string& name) {
        // Inactive objects are found too, so a test can switch an object off and still look it up
        // to move it or switch it on.
        auto* o = game->scene().findIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    Reporter& reporter(const std::string& name) { return *object(name).getComponent<Reporter>(); }
    platform::Rigidbody& body(const std::string& name) { return *object(name).getComponent<platform::Rigidbody>(); }
    platform::PhysicsService& physics() { return game->engine().service<platform::PhysicsService>(); }

    // Declared before game and therefore destroyed after it, so the folder outlives the game that
    // reads from it.
    testing_support::AssetFolder assets;
    std::unique_ptr<testing_support::HeadlessGame> game;
};

}  // namespace physics_scene_test
