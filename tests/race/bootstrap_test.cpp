// The race scene's bootstrap: which record, level, fences and car the store chooses, what
// the mode shows, and the tap that starts the intro.
#include <cstdio>

#include "platform/ui/canvas.h"
#include "race/intro_camera_animation.h"
#include "race/time_text.h"
#include "race_game.h"
#include "track/race_track.h"
#include "vehicle/trelk_camera.h"

namespace {

using namespace race_test;

// A row pairs what the store holds with what the race must open with. An empty demo or level
// leaves that key unwritten, a different case from writing 0. record is an index into
// _localGameModesHandler, and opponents is how many objects must carry the Enemy tag.
struct RecordCase {
    const char* what;
    std::optional<int> demo, level;
    int record;
    const char* levelTemplate;
    bool fenceWest, fenceEast;
    size_t opponents;
};

class Bootstrap : public RaceTest, public ::testing::WithParamInterface<RecordCase> {};

// The score, mode and laps are compared with the chosen record itself, so retuning one needs no
// edit here. The template, fences and opponents are literals in the rows and have to be changed
// with the data.
TEST_P(Bootstrap, ChoosesTheRecordLevelAndFencesFromTheStore) {
    const auto& c = GetParam();
    open([&](platform::Prefs& p) {
        if (c.demo) p.setInt("Demo", *c.demo);
        if (c.level) p.setInt("Level", *c.level);
    });
    EXPECT_EQ(manager().levelTemplate(), c.levelTemplate);
    const auto& records = manager()._localGameModesHandler;
    ASSERT_GT(records.size(), size_t(c.record));
    EXPECT_EQ(manager().handle()._levelNum, records[size_t(c.record)]._levelNum);
    EXPECT_EQ(manager().handle()._winScore, records[size_t(c.record)]._winScore);
    EXPECT_EQ(manager().currentGameMode(), records[size_t(c.record)]._currentGameMode);
    EXPECT_EQ(object("Fence West").activeSelf(), c.fenceWest);
    EXPECT_EQ(object("Fence East").activeSelf(), c.fenceEast);
    EXPECT_EQ(game->scene().findAllWithTag("Enemy").size(), c.opponents);
    EXPECT_EQ(Gamemanager::_currentLapLoop, records[size_t(c.record)]._loopLap);
    EXPECT_EQ(track()._totalLaps, records[size_t(c.record)]._totalLaps);
}

// The demo race takes the fences of the record "Level" names, its own record being 10.
INSTANTIATE_TEST_SUITE_P(
    Store, Bootstrap,
    ::testing::Values(RecordCase{"no keys: the demo race", {}, {}, 10, "Demo Scene\\Demo Gameplay", false, false, 0},
                      RecordCase{"demo not done, level 4 chosen", 0, kBothFences, 10, "Demo Scene\\Demo Gameplay", true, true, 0},
                      RecordCase{"level race 2", 1, kClassic, kClassic, "Levels\\Levels 4", true, false, 3},
                      RecordCase{"level race 3", 1, kElimination, kElimination, "Levels\\Levels 2", false, false, 3},
                      RecordCase{"level race, Level absent", 1, {}, 0, "Levels\\Levels 1", false, false, 0},
                      RecordCase{"level race 10: the demo track", 1, 10, 10, "Demo Scene\\Demo Gameplay", false, false, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(RaceTest, PublishesTheSceneAndFollowsThePlayersCar) {
    openLevel(kClassic, [](platform::Prefs& p) { p.setInt("Selected Car", 3); });
    ASSERT_NE(Gamemanager::_player, nullptr);
    EXPECT_EQ(player().name(), "BMW");
    EXPECT_TRUE(player().compareTag("Player"));
    EXPECT_NE(Gamemanager::_trackManager, nullptr);
    EXPECT_NE(Gamemanager::_carDashBoard, nullptr);
    EXPECT_NE(Gamemanager::_playerWaypointManager, nullptr);
    ASSERT_NE(Gamemanager::_camera, nullptr);
    EXPECT_EQ(Gamemanager::_camera->playerCar, &player());
    EXPECT_NE(Gamemanager::_mainCamera, nullptr);
    EXPECT_NE(Gamemanager::_distanceCanvasText, nullptr);
    EXPECT_EQ(Gamemanager::_distanceCanvasObject, &object("Distance Sign"));
    ASSERT_NE(manager().mapCamera(), nullptr);
    EXPECT_FALSE(manager().mapCamera()->activeSelf()) << "the minimap waits for the start";
    for (auto* enemy : game->scene().findAllWithTag("Enemy")) EXPECT_FALSE(enemy->compareTag("Player"));
}

// The stored number is tried below the range and above it: -1 and 99 both give the Camaro and a
// log line naming the number. The last open passes no car and must give the same one.
TEST_F(RaceTest, AMissingOrUnknownCarDrivesCarZero) {
    for (int stored : {-1, 99}) {
        openLevel(kTimeAttack, [stored](platform::Prefs& p) { p.setInt("Selected Car", stored); });
        EXPECT_EQ(player().name(), "Camaro") << stored;
        EXPECT_TRUE(game->logContains("no race car " + std::to_string(stored))) << stored;
    }
    openLevel(kTimeAttack);
    EXPECT_EQ(player().name(), "Camaro");
}

TEST_F(RaceTest, AnUnknownLevelNumberRacesRecordZeroWithALogLine) {
    openLevel(57);
    EXPECT_EQ(manager().handle()._levelNum, manager()._localGameModesHandler[0]._levelNum);
    EXPECT_TRUE(game->logContains("no level record 57"));
}

// The modes are opened one after another in one test, so each openLevel must set the HUD up
// afresh: time attack has medals and no place, classic has laps and a place, elimination a place
// without laps.
TEST_F(RaceTest, TheModeDecidesWhatTheHudShows) {
    openLevel(kTimeAttack);
    EXPECT_TRUE(object("Medal Panel").activeSelf());
    EXPECT_FALSE(object("Position Text").activeSelf());
    // activeSelf asks for the object's own switch, activeInHierarchy also for its parents', so the
    // caption passes whether it or a parent is switched off.
    EXPECT_FALSE(object("Position Caption").activeInHierarchy()) << "no \"POS\" caption left without its value";
    EXPECT_FALSE(object("Distance Sign Canvas").getComponent<platform::ui::Canvas>()->enabled()) << "off until the start";
    EXPECT_EQ(game->text("Gold Medal Text"), GPF::getTimeRepresentationClassic(manager().handle().GoldTime));
    startRace();
    EXPECT_TRUE(object("Distance Sign Canvas").getComponent<platform::ui::Canvas>()->enabled());
    game->frames(1);
    EXPECT_EQ(game->text("Position Text"), "1/1");
    EXPECT_FALSE(object("Distance Sign").activeSelf()) << "alone: nobody ahead";

    openLevel(kClassic);
    EXPECT_FALSE(object("Medal Panel").activeSelf());
    EXPECT_TRUE(object("Lap Count Text").activeSelf());
    EXPECT_TRUE(object("Position Text").activeSelf());

    openLevel(kElimination);
    EXPECT_FALSE(object("Lap Count Text").activeSelf());
    EXPECT_FALSE(object("Lap Caption").activeInHierarchy()) << "no \"LAP\" caption left without its count";
    EXPECT_TRUE(object("Position Caption").activeInHierarchy());
    EXPECT_FALSE(object("Medal Panel").activeSelf());
}

// A second tap that restarted the 2 s wait would move the intro from 2.0 to 3.0 s after the first
// tap. The checks come at 1.0 + 1.05 = 2.05 s, when shot 0 runs only if the first tap still
// counts, and at 19.05 s, when the race has been on since 18.3 s but after a restart would wait
// until 19.3 s.
TEST_F(RaceTest, TheSecondTapChangesNothing) {
    openLevel(kElimination);
    EXPECT_EQ(Gamemanager::_elimEvent.size(), 1u);
    manager().tapStartCanvas();
    EXPECT_TRUE(Gamemanager::_elimEvent.empty()) << "emptied at the first tap";
    EXPECT_TRUE(modes().isInvoking("Elimination"));
    game->advance(1.0);
    manager().tapStartCanvas();
    game->advance(1.05);
    // The intro began 2 s after the first tap, not after the second.
    EXPECT_FALSE(shown("Tap Canvas"));
    EXPECT_EQ(object("Intro Camera").getComponent<IntroCameraAnimation>()->initialIndex(), 0);
    game->advance(17.0);
    EXPECT_TRUE(manager().gameplayStarted());
}

// The intro is sampled just before and just after its changes, in seconds since the tap. At 3.1 s
// the first shot is on without its count, at 3.3 s Count Three shows, and shot -1 means none has
// begun.
TEST_F(RaceTest, TheIntroPlaysThreeShotsThenStartsTheRace) {
    openLevel(kClassic);
    // This pointer is good only while the intro camera exists. Its last use is at 18.4 s and the
    // camera goes at 19.0 s, so the check after that searches the scene again instead of going
    // through it.
    auto* intro = object("Intro Camera").getComponent<IntroCameraAnimation>();
    manager().tapStartCanvas();
    struct Moment { double at; bool three, two, one, go, started; int shot; };
    // Shots at 2.0, 7.4, 12.8 s; their objects at 3.2, 8.6, 14.0; the final one at 17.0;
    // the race at 18.3.
    // Each countdown object gives way to the next.
    const Moment moments[] = {{1.9, false, false, false, false, false, -1}, {3.1, false, false, false, false, false, 0},
                              {3.3, true, false, false, false, false, 0},   {8.7, false, true, false, false, false, 1},
                              {14.1, false, false, true, false, false, 2},  {17.1, false, false, false, true, false, 2},
                              {18.2, false, false, false, true, false, 2},  {18.4, false, false, false, true, true, 2}};
    double now = 0;
    for (const auto& m : moments) {
        // advance takes a length of time, not a moment, so each step is the gap from the last
        // sample: from 1.9 to 3.1 s it is 1.2 s. The rows therefore have to stay in rising order.
        game->advance(m.at - now);
        now = m.at;
        SCOPED_TRACE(m.at);
        EXPECT_EQ(object("Count Three").activeSelf(), m.three);
        EXPECT_EQ(object("Count Two").activeSelf(), m.two);
        EXPECT_EQ(object("Count One").activeSelf(), m.one);
        EXPECT_EQ(object("Count Go").activeSelf(), m.go);
        EXPECT_EQ(manager().gameplayStarted(), m.started);
        EXPECT_EQ(intro->initialIndex(), m.shot);
    }
    EXPECT_TRUE(manager().mapCamera()->activeSelf());
    game->advance(0.8);
    EXPECT_EQ(game->scene().findComponent<IntroCameraAnimation>(), nullptr) << "gone at 19.0 s";
    EXPECT_FALSE(object("Count Go").activeSelf()) << "the final object with it";
}

std::string text(platform::Vec3 v) {
    char out[64];
    std::snprintf(out, sizeof out, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
    return out;
}

// On every track the intro camera, drifting back from each shot as the intro moves it, never
// stands inside (or within a hand of) a tree, a stand or any other piece of scenery.
TEST_F(RaceTest, TheIntroCameraNeverEntersTheScenery) {
    // A record on each of the eight tracks, and the demo race on its own.
    const std::optional<int> records[] = {0, 3, 1, 2, 4, 5, 7, 6, std::nullopt};
    // Each shot lasts until the next (2.0, 7.4, 12.8 s after the tap); the last until the
    // intro camera goes at 19.0 s.
    const double shotSeconds[] = {5.4, 5.4, 6.2};
    constexpr float kNearEnough = 0.5f;  // m: nearer than this, the piece fills the view
    for (const auto& record : records) {
        open([&](platform::Prefs& p) {
            // The empty entry writes neither key and so opens the demo race. The others need Demo
            // at 1 as well, since a stored level is passed over for record 10 while the demo is
            // not done.
            if (record) p.setInt("Demo", 1), p.setInt("Level", *record);
        });
        SCOPED_TRACE(manager().levelTemplate());
        auto* level = game->scene().findComponent<track::RaceTrack>();
        ASSERT_NE(level, nullptr);
        ASSERT_GT(level->sceneryBounds().size(), 10u) << "the track has scenery to be kept clear of";
        const float speed = object("Intro Camera").getComponent<IntroCameraAnimation>()->_motionSpeed;
        const auto shots = game->scene().findAllWithTag("CamPos");
        ASSERT_GE(shots.size(), 3u);
        std::string firstClash;
        // An empty firstClash keeps the loops going and the first hit fills it, so a bad track
        // reports one readable place and not each of the hundred or so samples of a shot.
        for (int shot = 0; shot < 3 && firstClash.empty(); ++shot) {
            const auto& pose = shots[size_t(shot)]->transform();
            for (double t = 0; t <= shotSeconds[shot] && firstClash.empty(); t += 0.05) {
                // The path is worked out rather than played: the camera starts at the shot's
                // position and slides straight back at the intro's own speed. At 0.5 m/s, for
                // example, it would stand 2.7 m behind the shot after 5.4 s.
                const platform::Vec3 at = pose.position() - pose.forward() * float(t * speed);
                for (const auto& piece : level->sceneryBounds()) {
                    // The point must lie inside on all three axes of the box grown by kNearEnough.
                    // A box from 2 to 4 m along an axis counts from 1.5 to 4.5 m, ends excluded.
                    if (glm::all(glm::greaterThan(at, piece.low - kNearEnough)) && glm::all(glm::lessThan(at, piece.high + kNearEnough))) {
                        firstClash = "shot " + std::to_string(shot + 1) + " at " + std::to_string(t) + " s: the camera at " +
                                     text(at) + " is in the box " + text(piece.low) + " - " + text(piece.high);
                        break;
                    }
                }
            }
        }
        EXPECT_EQ(firstClash, "");
    }
}

// The event is static and so outlives the scene. A handler added during the first race must not be
// reached once the scene has been loaded again, for such a handler could act on objects of a race
// that has gone.
TEST_F(RaceTest, TheGraphicsQualityEventOfAnUnloadedRaceIsNeverRaised) {
    openLevel(kTimeAttack);
    bool called = false;
    Gamemanager::_graphicsQualityEvent.add([&called] { called = true; });
    game->run("load-scene Gameplay");
    game->frames(2);
    ASSERT_NE(Gamemanager::_gameManagerInstantce, nullptr);
    Gamemanager::_graphicsQualityEvent.raise();  // the new race's own NOS handlers only
    EXPECT_FALSE(called);
}

// The sky is chosen from the level's name as text, without opening a race. Some numbers share a
// sky, such as 2 and 6, and both a name that is no number and an empty one give 5.
TEST_F(RaceTest, TheSkyFollowsTheLevelName) {
    struct Case { const char* level; int sky; };
    for (auto c : {Case{"1", 0}, Case{"2", 1}, Case{"6", 1}, Case{"3", 2}, Case{"4", 3}, Case{"5", 3}, Case{"7", 4},
                   Case{"8", 4}, Case{"Demo", 5}, Case{"", 5}})
        EXPECT_EQ(Gamemanager::skyIndexFor(c.level), c.sky) << c.level;
}

}  // namespace
