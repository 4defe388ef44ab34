/*
 * Pins the order in which scene objects are loaded, enabled, started, stepped, disabled and
 * destroyed. The fixture writes a small two-scene game to a folder, boots a headless engine on it,
 * and Probe components record their callbacks in the shared journal. The tests then change the
 * scene or advance frames and compare the journal, line by line where order matters. Work put off
 * to a later moment, such as starts, destruction and scene switches, is checked both before and
 * after the frame that carries it out.
 */
#include <gtest/gtest.h>

#include "asset_folder.h"
#include "headless_game.h"
#include "probe.h"

namespace {

using engine_test::journal;
using engine_test::Probe;
using testing_support::AssetFolder;
using testing_support::HeadlessGame;

// The journal is one list for the whole process, so SetUp() empties it before each test. Scene A's
// first two probes refer to each other, so one of the references has to point forward to an object
// listed later.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        assets.write("build.json", R"({"scenes": ["A", "B"], "fixedStep": 0.01})");
        assets.write("scenes/A.json", R"({"objects": [
            {"name": "First", "tag": "Car", "components": [{"type": "Probe", "label": "a1", "peer": "Second"}]},
            {"name": "Second", "tag": "Car", "components": [{"type": "Probe", "label": "a2", "peer": "First"}]},
            {"name": "Sleeping", "tag": "Car", "active": false, "components": [{"type": "Probe", "label": "a3"}]},
            {"name": "Third", "tag": "Car", "components": [{"type": "Probe", "label": "a4"}]}
        ]})");
        assets.write("scenes/B.json", R"({"objects": [
            {"name": "Only", "components": [{"type": "Probe", "label": "b1"}]}
        ]})");
    }
    // The game is created unbooted because booting loads scene A, and the type name "Probe" must
    // be registered before its data is read.
    std::unique_ptr<HeadlessGame> boot() {
        auto game = std::make_unique<HeadlessGame>(testing_support::HeadlessOptions{.boot = false, .assetsDir = assets.path()});
        engine_test::registerProbe(game->engine().types());
        EXPECT_TRUE(game->engine().boot());
        return game;
    }
    // Outlives the games made by boot(), since those are locals of the test bodies and end before
    // the fixture does.
    AssetFolder assets;
};

TEST_F(Lifecycle, EveryLoadRunsBeforeAnyStart) {
    auto game = boot();
    // Three full passes in creation order: loads, then enables, then starts. "(loaded)" on a1
    // shows that the forward reference to a2 was already resolved and loaded when a1 started.
    std::vector<std::string> expected = {"a1:load", "a2:load", "a4:load", "a1:enable", "a2:enable", "a4:enable",
                                         "a1:start peer=a2(loaded)", "a2:start peer=a1(loaded)", "a4:start"};
    EXPECT_EQ(journal(), expected) << "the inactive object neither loads nor starts";
    EXPECT_EQ(game->engine().scenes().current(), "A");
}

TEST_F(Lifecycle, ActivatingLaterLoadsThenStartsBeforeItsFirstFrame) {
    auto game = boot();
    journal().clear();
    auto* sleeping = game->scene().findIncludingInactive("Sleeping");
    ASSERT_NE(sleeping, nullptr);
    // Load and enable run inside setActive() itself; the start waits for the next frame, where it
    // comes before the first update.
    sleeping->setActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a3:load", "a3:enable"}));
    game->frames(1);
    EXPECT_EQ(journal().back(), "a3:start");
    // One update after one frame: the object is started and updated in the same frame.
    EXPECT_EQ(sleeping->getComponent<Probe>()->updates, 1);
    sleeping->setActive(false);
    EXPECT_EQ(journal().back(), "a3:disable");
}

TEST_F(Lifecycle, FindByTagIsInCreationOrderAndSkipsInactive) {
    auto game = boot();
    auto cars = game->scene().findAllWithTag("Car");
    ASSERT_EQ(cars.size(), 3u);
    EXPECT_EQ(cars[0]->name(), "First");
    EXPECT_EQ(cars[1]->name(), "Second");
    EXPECT_EQ(cars[2]->name(), "Third");
    EXPECT_EQ(game->scene().findWithTag("Car")->name(), "First");
    // A plain find() passes over inactive objects, so this null means hidden, not absent, as the
    // next check shows.
    EXPECT_EQ(game->scene().find("Sleeping"), nullptr);
    EXPECT_NE(game->scene().findIncludingInactive("Sleeping"), nullptr);
}

TEST_F(Lifecycle, DestroyHappensAtTheEndOfTheFrame) {
    auto game = boot();
    auto* first = game->scene().find("First");
    auto& killer = game->scene().createObject("Killer");
    // Destroys its victim from inside an update, then looks it up again in the same call to show
    // that destroy() only marks the object until the frame ends.
    struct DestroyOnUpdate : platform::Component {
        platform::GameObject* victim = nullptr;
        bool sawVictimAfter = false;
        void update() override {
            scene().destroy(*victim);
            sawVictimAfter = scene().find("First") != nullptr;
        }
    };
    auto& k = killer.addComponent<DestroyOnUpdate>();
    k.victim = first;
    journal().clear();
    game->frames(1);
    EXPECT_TRUE(k.sawVictimAfter) << "still there for the rest of the frame";
    EXPECT_EQ(game->scene().find("First"), nullptr);
    // Disable comes before destroy, and a2, whose peer was a1, gets no callback.
    EXPECT_EQ(journal(), (std::vector<std::string>{"a1:disable", "a1:destroy"}));
}

TEST_F(Lifecycle, AsynchronousLoadReplacesTheSceneOnTheNextFrame) {
    auto game = boot();
    auto& keeper = game->scene().createObject("Keeper");
    // Marked before the load is requested, so that this object survives the switch to B.
    game->scene().keepOnLoad(keeper);
    journal().clear();
    game->engine().scenes().loadSceneAsync("B");
    EXPECT_EQ(game->engine().scenes().current(), "A");
    // The first frame after the request still belongs to A; the switch comes in the second.
    game->frames(1);
    EXPECT_EQ(game->engine().scenes().current(), "A") << "not in the frame it was asked for";
    EXPECT_TRUE(journal().empty());
    game->frames(1);
    EXPECT_EQ(game->engine().scenes().current(), "B");
    // The object that never became active never loaded, so it has no steps to run.
    std::vector<std::string> expected = {"a1:disable", "a1:destroy", "a2:disable", "a2:destroy",
                                         "a4:disable", "a4:destroy", "b1:load", "b1:enable", "b1:start"};
    EXPECT_EQ(journal(), expected);
    EXPECT_NE(game->scene().find("Keeper"), nullptr) << "kept objects move over";
    EXPECT_EQ(game->scene().find("First"), nullptr);
}

TEST_F(Lifecycle, MissingSceneKeepsTheCurrentOne) {
    auto game = boot();
    game->engine().scenes().loadSceneAsync("Nowhere");
    // Three frames reach past the second one, in which a valid request would have switched scenes.
    game->frames(3);
    EXPECT_EQ(game->engine().scenes().current(), "A");
    EXPECT_TRUE(game->logContains("scene 'Nowhere' cannot be loaded"));
}

TEST_F(Lifecycle, FixedStepsFollowGameTime) {
    auto game = boot();
    auto* probe = game->scene().find("First")->getComponent<Probe>();
    // One second of game time at the 0.01 step from build.json gives 100 steps; the margin of 1
    // allows for rounding at the ends.
    game->advance(1.0);
    EXPECT_NEAR(probe->fixedSteps, 100, 1);
    // Scaled game time stands still at 0, so no fixed step falls due, while update() still runs
    // once for each of the 30 frames.
    game->engine().time().timeScale = 0;
    int before = probe->fixedSteps, updatesBefore = probe->updates;
    game->frames(30);
    EXPECT_EQ(probe->fixedSteps, before) << "no fixed steps while paused";
    EXPECT_EQ(probe->updates, updatesBefore + 30) << "frames still run while paused";
}

}  // namespace
