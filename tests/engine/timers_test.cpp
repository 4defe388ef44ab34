/*
 * Checks calls delayed by name, coroutine routines and the event type. Each Timed test boots a
 * headless game on a two-scene project written to an asset folder, acts through the probe
 * component on object P and moves game time on. Results are read from the probe's counter, the
 * shared journal, the log or the scene's timer and routine counts. The Event tests need no game
 * and drive the type directly.
 */
#include <gtest/gtest.h>

#include "asset_folder.h"
#include "headless_game.h"
#include "platform/event.h"
#include "probe.h"

namespace {

using engine_test::journal;
using engine_test::Probe;

class Timed : public ::testing::Test {
protected:
    // Boot is held back with .boot = false because scene A names the Probe type, which has to be
    // registered before that scene loads.
    void SetUp() override {
        journal().clear();
        assets.write("build.json", R"({"scenes": ["A", "B"]})");
        assets.write("scenes/A.json", R"({"objects": [{"name": "P", "components": [{"type": "Probe", "label": "p"}]}]})");
        assets.write("scenes/B.json", R"({"objects": []})");
        game = std::make_unique<testing_support::HeadlessGame>(testing_support::HeadlessOptions{.boot = false, .assetsDir = assets.path()});
        engine_test::registerProbe(game->engine().types());
        ASSERT_TRUE(game->engine().boot());
        probe = game->scene().find("P")->getComponent<Probe>();
    }
    // Declared before game, so it is destroyed after it and the files outlast the engine that
    // reads them.
    testing_support::AssetFolder assets;
    std::unique_ptr<testing_support::HeadlessGame> game;
    // Borrowed from object P in scene A, so it must not be used once another scene has replaced A.
    Probe* probe = nullptr;
};

TEST_F(Timed, DelayedAndRepeatingCallsInGameTime) {
    probe->invoke("Tick", 1.0);
    probe->invokeRepeating("Say", 0.5, 0.25);
    EXPECT_TRUE(probe->isInvoking("Tick"));
    // 0.95 stops short of Tick at 1.0. The next 0.1 reaches 1.05, past Tick but before a fourth
    // Say at 1.25.
    game->advance(0.95);
    EXPECT_EQ(probe->ticks, 0);
    game->advance(0.1);
    EXPECT_EQ(probe->ticks, 1);
    EXPECT_FALSE(probe->isInvoking("Tick"));
    // Say at 0.5, 0.75, 1.0 so far.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "p:say "), 3);
    // Without the cancel, the second that follows (1.05 to 2.05) would add calls at 1.25, 1.5,
    // 1.75 and 2.0.
    probe->cancelInvoke("Say");
    game->advance(1.0);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "p:say "), 3);
}

TEST_F(Timed, TimersStandStillAtTimeScaleZero) {
    probe->invoke("Tick", 0.5);
    game->engine().time().timeScale = 0;
    // Frames run but add no game time at scale 0, so the 0.5 s delay is met only by the 0.6 s
    // advanced afterwards.
    game->engine().runFrames(600);
    EXPECT_EQ(probe->ticks, 0);
    game->engine().time().timeScale = 1;
    game->advance(0.6);
    EXPECT_EQ(probe->ticks, 1);
}

TEST_F(Timed, TimersAndRoutinesDieWithTheirScene) {
    probe->invoke("Tick", 0.5);
    game->engine().scenes().loadSceneAsync("B");
    game->frames(2);
    ASSERT_EQ(game->engine().scenes().current(), "B");
    EXPECT_EQ(game->scene().timers().count(), 0u);
    game->advance(1.0);
    // Reads the journal and not probe->ticks, because the probe belonged to the scene that was
    // replaced. rfind with position 0 is a prefix test.
    EXPECT_EQ(std::count_if(journal().begin(), journal().end(), [](auto& l) { return l.rfind("p:tick", 0) == 0; }), 0);
}

TEST_F(Timed, CancelAllAndUnknownOperation) {
    probe->invoke("Tick", 0.1);
    probe->invoke("Say", 0.1);
    probe->cancelInvoke();
    // The operation is looked up by text at run time, so a wrong name compiles and shows up only
    // in the log.
    probe->invoke("NoSuchThing", 0.1);
    game->advance(0.5);
    EXPECT_EQ(probe->ticks, 0);
    EXPECT_TRUE(game->logContains("has no operation 'NoSuchThing'"));
}

// The coroutine keeps both references across its waits, so the probe and the vector must outlive
// its last step. Each entry is pushed just after a wait ends, so the last one tells how far the
// routine got.
platform::Routine countdown(Probe& p, std::vector<std::string>& seen) {
    seen.push_back("begin");
    co_await platform::NextFrame{};
    seen.push_back("frame " + std::to_string(p.engine().time().frameCount));
    co_await platform::NextFixedStep{};
    seen.push_back("fixed");
    co_await platform::WaitSeconds{1.0};
    seen.push_back("after 1 s");
}

TEST_F(Timed, RoutinesWaitForFramesStepsAndGameTime) {
    std::vector<std::string> seen;
    auto frame = game->engine().time().frameCount;
    probe->startRoutine(countdown(*probe, seen));
    EXPECT_EQ(seen, std::vector<std::string>{"begin"}) << "runs at once up to its first wait";
    game->frames(1);
    EXPECT_EQ(seen.back(), "frame " + std::to_string(frame + 1));
    game->frames(2);
    EXPECT_EQ(seen.back(), "fixed");
    // The 1 s wait has already begun here, so the pause falls in the middle of it.
    game->engine().time().timeScale = 0;
    game->frames(200);
    EXPECT_EQ(seen.back(), "fixed") << "game-time waits stand still while paused";
    game->engine().time().timeScale = 1;
    game->advance(1.05);
    EXPECT_EQ(seen.back(), "after 1 s");
    EXPECT_EQ(game->scene().routines().count(), 0u);
}

TEST_F(Timed, RoutinesStopWhenTheirObjectIsDeactivated) {
    std::vector<std::string> seen;
    probe->startRoutine(countdown(*probe, seen));
    probe->gameObject().setActive(false);
    game->frames(5);
    EXPECT_EQ(seen, std::vector<std::string>{"begin"});
    EXPECT_EQ(game->scene().routines().count(), 0u);
}

TEST(Event, RaisesInSubscriptionOrderAndHonoursRemoval) {
    platform::Event<int> event;
    std::vector<std::string> calls;
    auto a = event.add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    // Declared ahead of the second handler so that its lambda can capture it by reference. The
    // real id is stored before the first raise.
    platform::Event<int>::Id c = 0;
    event.add([&](int v) {
        calls.push_back("b" + std::to_string(v));
        event.remove(c);  // removed while raising: not called
    });
    c = event.add([&](int v) { calls.push_back("c" + std::to_string(v)); });
    event.raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
    event.remove(a);
    calls.clear();
    // Handler b removes c a second time here, so removing an id that is already gone must do no
    // harm.
    event.raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"b2"}));
    event.clear();
    event.raise(3);
    // calls still holds "b2" from the raise before, so a size of 1 means the cleared event called
    // nobody.
    EXPECT_EQ(calls.size(), 1u);
}

TEST(Event, AHandlerAddedWhileRaisingWaitsForTheNextRaise) {
    platform::Event<> event;
    int added = 0, outer = 0;
    event.add([&] {
        ++outer;
        // Many additions from inside a handler must not disturb the handler that runs.
        for (int i = 0; i < 100; ++i) event.add([&] { ++added; });
    });
    event.raise();
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(added, 0) << "not called in the raise that added them";
    event.raise();
    EXPECT_EQ(added, 100);
    // 1 outer handler, 100 added in the first raise and 100 more in the second, which were not
    // called in it either.
    EXPECT_EQ(event.size(), 201u);
}

}  // namespace
