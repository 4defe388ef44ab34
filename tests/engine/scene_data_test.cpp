/*
 * Covers how scene, template and build files become objects, and what happens when their data is
 * wrong. The SceneData fixture writes the files, boots a headless game on them and then inspects
 * the objects and the log. Errors in one field or component are logged and the rest is still
 * built. The later tests cover transforms under a changing parent, and build lists that name no
 * usable scene.
 */
#include <gtest/gtest.h>

#include "asset_folder.h"
#include "headless_game.h"
#include "probe.h"

namespace {

using engine_test::Probe;

// Supplies a template whose root refers to its own child by the path "Red Car/Wheel"; each test
// brings its own scene A.
class SceneData : public ::testing::Test {
protected:
    void SetUp() override {
        engine_test::journal().clear();
        assets.write("build.json", R"({"scenes": ["A"]})");
        assets.write("resources/Gameplay Cars/Red.json", R"({"name": "Red Car", "tag": "Player",
            "components": [{"type": "Probe", "label": "car", "peer": "Red Car/Wheel"}],
            "children": [{"name": "Wheel", "position": [1, 0, 2], "components": [{"type": "Probe", "label": "wheel"}]}]})");
    }
    // Scene A is written before boot because boot reads it, and Probe is registered first so that
    // its type name is known.
    std::unique_ptr<testing_support::HeadlessGame> boot(const std::string& sceneJson) {
        assets.write("scenes/A.json", sceneJson);
        auto game = std::make_unique<testing_support::HeadlessGame>(testing_support::HeadlessOptions{.boot = false, .assetsDir = assets.path()});
        engine_test::registerProbe(game->engine().types());
        // The result is not checked here, since some tests pass a scene that cannot be read.
        game->engine().boot();
        return game;
    }
    testing_support::AssetFolder assets;
};

TEST_F(SceneData, ErrorsNameTheFileObjectAndField) {
    // One scene holds every mistake at once, so the checks also show that one error does not hide
    // the next.
    auto game = boot(R"({"objects": [
        {"name": "Bad", "components": [{"type": "Probe", "label": 5, "lable": "x", "peer": "Nobody"},
                                       {"type": "Unheard"}]},
        {"name": "Good", "components": [{"type": "Probe", "label": "fine", "peer": "Plain"}]},
        {"name": 7, "components": [{"type": "Probe", "label": "numbered"}]},
        {"name": "Plain"}
    ]})");
    EXPECT_TRUE(game->logContains("scene 'A': object 'Bad', Probe: field 'label' should be a text"));
    EXPECT_TRUE(game->logContains("scene 'A': object 'Bad', Probe: unknown field 'lable'"));
    EXPECT_TRUE(game->logContains("scene 'A': object 'Bad', Probe: field 'peer': no object named 'Nobody'"));
    EXPECT_TRUE(game->logContains("scene 'A': object 'Bad': unknown component type 'Unheard'"));
    // "Plain" exists but has no Probe, which is reported differently from a name that matches no
    // object.
    EXPECT_TRUE(game->logContains("scene 'A': object 'Good', Probe: field 'peer': 'Plain' lacks the component this field refers to"));
    EXPECT_TRUE(game->logContains("scene 'A': an object's \"name\" should be a text"));
    // The object named 7 is built under the fallback name "Object".
    EXPECT_NE(game->scene().find("Object"), nullptr) << "an object whose name is no text is still built";
    auto* bad = game->scene().find("Bad")->getComponent<Probe>();
    EXPECT_EQ(bad->label, "?") << "a field of the wrong type keeps its default";
    EXPECT_EQ(game->scene().find("Good")->getComponent<Probe>()->label, "fine") << "the rest of the scene loads";
}

TEST_F(SceneData, MalformedSceneFileIsReportedAndTheGameGoesOn) {
    // The text breaks off in the middle of an object, so no scene becomes current, yet frames must
    // still run.
    auto game = boot(R"({"objects": [ {"name": )");
    EXPECT_TRUE(game->logContains("malformed data file"));
    EXPECT_EQ(game->engine().scenes().current(), "");
    game->frames(3);
}

TEST_F(SceneData, TemplatesByBackslashPathWithPoseAndReferencesInside) {
    // In JSON the doubled backslash is a single one, and it separates folders just as a slash
    // would.
    auto game = boot(R"({"objects": [
        {"template": "Gameplay Cars\\Red", "name": "Player Car", "position": [0, 1, 0]}
    ]})");
    auto* car = game->scene().find("Player Car");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->tag(), "Player");
    auto* probe = car->getComponent<Probe>();
    // The reference says "Red Car/Wheel" although this copy was renamed "Player Car", so the new
    // name must not break it.
    ASSERT_NE(probe->peer, nullptr);
    EXPECT_EQ(probe->peer->label, "wheel") << "references resolve among the template's own objects";

    auto* second = game->engine().instantiate("Gameplay Cars\\Red", platform::Vec3(10, 0, 0),
                                              platform::quatFromEuler({0, 90, 0}));
    ASSERT_NE(second, nullptr);
    auto wheel = second->transform().find("Wheel")->position();
    // The wheel's local (1, 0, 2) turns into (2, 0, -1), and adding the car's (10, 0, 0) gives
    // (12, 0, -1).
    EXPECT_NEAR(wheel.x, 12, 1e-4);  // turned a quarter: local +Z becomes world +X
    EXPECT_NEAR(wheel.z, -1, 1e-4);
    // The second copy must point at its own wheel, not at the one belonging to the first car.
    EXPECT_EQ(second->getComponent<Probe>()->peer->gameObject().transform().parent(), &second->transform());

    EXPECT_EQ(game->engine().instantiate("Gameplay Cars\\Missing"), nullptr);
    EXPECT_TRUE(game->logContains("no such resource"));
    // A name that climbs out of the resources folder yields no object.
    EXPECT_EQ(game->engine().instantiate("..\\..\\etc\\passwd"), nullptr);
}

TEST(Transform, ReparentKeepsWorldOrLocalPose) {
    testing_support::HeadlessGame game({.boot = false});
    auto& scene = game.scene();
    auto& parent = scene.createObject("Parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    auto& child = scene.createObject("Child");
    child.transform().setPosition({0, 0, 5});

    // With true the world pose is kept: the child stays at (0, 0, 5), and its local scale becomes
    // 1 / 2 = 0.5 to cancel the parent's doubling.
    child.transform().setParent(&parent.transform(), true);
    auto p = child.transform().position();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    EXPECT_NEAR(child.transform().localScale().x, 0.5f, 1e-5);

    child.transform().setParent(nullptr, true);
    child.transform().setLocalPosition({0, 0, 1});
    // With false the local pose is kept: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0) and
    // lands at 10 + 2 = 12.
    child.transform().setParent(&parent.transform(), false);
    p = child.transform().position();
    EXPECT_NEAR(p.x, 12, 1e-4) << "local pose kept: 1 forward of a turned, doubled parent";
    EXPECT_NEAR(p.z, 0, 1e-4);
    auto f = child.transform().forward();
    EXPECT_NEAR(f.x, 1, 1e-4);

    // The child's own flag stays set; only its state within the hierarchy changes, and that is
    // what find() goes by.
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(scene.find("Parent/Child"), nullptr);
    EXPECT_EQ(scene.findIncludingInactive("Parent/Child"), &child);
}

}  // namespace

namespace {

TEST(BuildList, ABuildListWithoutSceneNamesStartsNothing) {
    // In turn: an empty list, entries that are not text, a text in place of the list, and a file
    // that is not valid JSON.
    for (const char* build : {R"({"scenes": []})", R"({"scenes": [1, 2]})", R"({"scenes": "A"})", "{"}) {
        testing_support::AssetFolder assets;
        assets.write("build.json", build);
        testing_support::HeadlessGame game({.boot = false, .assetsDir = assets.path()});
        EXPECT_FALSE(game.engine().boot()) << build;
        // Frames must run even with no scene loaded, and must not bring one in.
        game.frames(2);
        EXPECT_EQ(game.sceneName(), "") << build;
    }
}

}  // namespace
