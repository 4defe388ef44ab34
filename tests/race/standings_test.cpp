// The standings: ranking with the distance sign and the HUD, the position animation, and
// the eliminations that remove the last car or decide the race.
#include "platform/ui/text.h"
#include "race/race_dashboard.h"
#include "race_game.h"

namespace {

using namespace race_test;

// The HUD as the standings use it: the position text, and a count of position animations.
class CountingDashboard : public RaceDashboard {
public:
    float generalSeconds() const override { return 0; }
    platform::ui::Text* playerPositionText() const override { return position; }
    // The ranking is tested with only the position text present; the lap, best time and wrong way
    // widgets are null.
    platform::ui::Text* lapCountText() const override { return nullptr; }
    platform::ui::Text* bestTimeText() const override { return nullptr; }
    platform::GameObject* wrongWayObject() const override { return nullptr; }
    // The place passed in is ignored, because the tests only ask how often the animation was
    // started.
    void playPlayerPositionAnimation(int) override { ++plays; }
    std::string getTimeRepresentation(float) override { return {}; }
    std::string getTimeRepresentationClassic(float) override { return {}; }
    void setDemoMode(bool) override {}
    void enableControlSelectPanel() override {}
    int positionAnimationPlays() const { return plays; }

    platform::ui::Text* position = nullptr;
    int plays = 0;
};

// The track manager with the HUD's position text and the distance sign, and cars whose
// progress the test sets: nothing else of a race.
class Standings : public ::testing::Test {
protected:
    // The static pointers are filled before the track manager is created and gets its first frame,
    // so it never runs without a HUD or a sign.
    void SetUp() override {
        auto& s = game.scene();
        position = &s.createObject("Position Text").addComponent<platform::ui::Text>();
        board = &dashboard;
        dashboard.position = position;
        sign = &s.createObject("Distance Sign");
        distance = &s.createObject("Distance Text").addComponent<platform::ui::Text>();
        Gamemanager::_carDashBoard = board;
        Gamemanager::_distanceCanvasObject = sign;
        Gamemanager::_distanceCanvasText = distance;
        track = &s.createObject("Track Manager").addComponent<TrackPoints>();
        game.frames(1);
    }
    // The statics outlive the fixture while the dashboard and the objects do not. Clearing them
    // keeps a later test from following a dangling pointer.
    void TearDown() override {
        Gamemanager::_carDashBoard = nullptr;
        Gamemanager::_distanceCanvasObject = nullptr;
        Gamemanager::_distanceCanvasText = nullptr;
    }
    // A car registered with `progress`; its manager stays out of the way (no race here).
    platform::GameObject& car(const std::string& name, float progress, bool isPlayer = false) {
        auto& o = game.scene().createObject(name);
        if (isPlayer) o.setTag("Player");
        auto& manager = o.addComponent<LocalWayPointManager>();
        // Kept by name so that progress() can reach the car later. A name that was never
        // registered would give a null pointer there, which is then dereferenced.
        managers[name] = &manager;
        track->addCar(manager, o, progress);
        return o;
    }
    void progress(const std::string& name, float value) { track->setProgress(*managers[name], value); }

    testing_support::HeadlessGame game{{.boot = false}};
    TrackPoints* track = nullptr;
    CountingDashboard dashboard;
    CountingDashboard* board = nullptr;
    platform::ui::Text* position = nullptr;
    platform::ui::Text* distance = nullptr;
    platform::GameObject* sign = nullptr;
    std::map<std::string, LocalWayPointManager*> managers;
};

// The order is A 120, Player 80, B 80, C 40, so the player is second of four. The sign shows the
// gap to the car ahead: 120 - 80 = 40, padded to "0040".
TEST_F(Standings, RankByProgressKeepingRegistrationOrderForTies) {
    car("Player", 80, true);
    car("B", 80);
    auto& a = car("A", 120);
    car("C", 40);
    track->CheckPositions();
    EXPECT_EQ(track->playerPosition(), 2) << "ahead of B, registered later with the same progress";
    EXPECT_EQ(position->text(), "2/4");
    EXPECT_TRUE(sign->activeSelf());
    EXPECT_EQ(sign->transform().parent(), &a.transform()) << "the sign hangs on the car just ahead";
    EXPECT_EQ(distance->text(), "0040");
    // The gap is now 92.6 - 80 = 12.6, which rounds up to 13.
    progress("A", 92.6f);
    track->CheckPositions();
    EXPECT_EQ(distance->text(), "0013") << "whole numbers of at least four digits";
    // Gaps of 12.5, 13.5 and 12345.5, all exact as floats, so each is a true tie between two whole
    // numbers. The last also shows that four digits are a minimum and longer numbers are not cut.
    for (auto [ahead, text] : {std::pair{92.5f, "0012"}, std::pair{93.5f, "0014"}, std::pair{12425.5f, "12346"}}) {
        progress("A", ahead);
        track->CheckPositions();
        EXPECT_EQ(distance->text(), text) << "a half metre goes to the even one, as printf's %04.0f does";
    }
}

TEST_F(Standings, TheLeaderAndALonePlayerSeeNoSign) {
    car("Player", 10, true);
    track->CheckPositions();
    EXPECT_EQ(position->text(), "1/1");
    EXPECT_FALSE(sign->activeSelf());
    car("B", 5);
    track->CheckPositions();
    EXPECT_EQ(position->text(), "1/2");
    EXPECT_FALSE(sign->activeSelf());
}

// At 10 the player is behind B at 50 and C at 30. Progress 40 passes C only, which gives second
// place and one animation; 20 drops back behind C.
TEST_F(Standings, GainingAPlacePlaysThePositionAnimationOnce) {
    car("Player", 10, true);
    car("B", 50);
    car("C", 30);
    track->CheckPositions();
    EXPECT_EQ(track->playerPosition(), 3);
    EXPECT_EQ(board->positionAnimationPlays(), 0) << "never at the first ranking";
    progress("Player", 40);
    track->CheckPositions();
    // Ranking again with nothing changed must not replay the animation.
    track->CheckPositions();
    EXPECT_EQ(board->positionAnimationPlays(), 1);
    progress("Player", 20);
    track->CheckPositions();
    EXPECT_EQ(track->playerPosition(), 3);
    EXPECT_EQ(board->positionAnimationPlays(), 1) << "falling back plays nothing";
}

// With no cars there is no last one, hence null. B and C tie at 20 and the earlier registration is
// returned, although in the ranking itself B would stand ahead of C.
TEST_F(Standings, TheLastCarIsTheFirstRegisteredOfTheLeastProgress) {
    EXPECT_EQ(track->getLastPlayer(), nullptr);
    car("Player", 50, true);
    auto& b = car("B", 20);
    car("C", 20);
    EXPECT_EQ(track->getLastPlayer(), &b);
}

TEST_F(Standings, ADestroyedCarStopsTheRankingAndIsNeverHandedOut) {
    car("Player", 10, true);
    auto& ahead = car("A", 50);
    auto& behind = car("B", 5);
    track->CheckPositions();
    EXPECT_EQ(position->text(), "2/3");
    game.scene().destroy(ahead);
    game.frames(1);
    // A is gone but its entry still leads with 50, so the order is A, B 40, Player 30. The walk
    // meets A first and stops before it reaches the player, so "2/3" stays although B has
    // overtaken.
    progress("Player", 30);
    progress("B", 40);
    track->CheckPositions();
    EXPECT_EQ(position->text(), "2/3") << "met before the player, the ranking stops: the HUD keeps its last state";
    // With 1, B has the least progress and is still alive, so it is returned even though A's dead
    // entry is in the list.
    progress("B", 1);
    EXPECT_EQ(track->getLastPlayer(), &behind);
    game.scene().destroy(behind);
    game.frames(1);
    // B's entry still has the least progress, so the answer is null; the search does not move on
    // to the player, who is still there.
    EXPECT_EQ(track->getLastPlayer(), nullptr) << "the last car is gone: nothing to eliminate";
}

// Eliminations in a real elimination race: four cars on the grid, held before the start.
class Eliminations : public RaceTest {
protected:
    // The player's car at the front of the grid, so an opponent is last.
    void SetUp() override {
        openLevel(kElimination);
        placePlayer(2.5f);
    }
    // Puts the player's car `metres` behind the start line and ranks.
    void placePlayer(float metres) {
        const auto& line = points()[0]->transform();
        // Stepping back against the line's forward direction puts the car behind the start, and
        // taking the line's rotation points it down the track.
        player().transform().setPosition(line.position() - line.forward() * metres);
        player().transform().setRotation(line.rotation());
        game->frames(2);
    }
};

TEST_F(Eliminations, WithThreeCarsAndThePlayerLastTheRaceIsDecidedInThirdPlace) {
    ASSERT_EQ(track().standings().size(), 4u);
    // The player is in front, so this first call takes an opponent: four cars become three and the
    // race goes on.
    track().eliminatePlayer();
    EXPECT_EQ(track().standings().size(), 3u);
    EXPECT_FALSE(manager().gameDecision());
    // At 60 metres behind the line the player is last of three, so the next elimination hits the
    // player's car. It decides the race instead of removing the car.
    placePlayer(60);
    EXPECT_EQ(track().playerPosition(), 3);
    track().eliminatePlayer();
    EXPECT_TRUE(manager().gameDecision());
    EXPECT_EQ(manager().decidedPosition(), 3);
    EXPECT_EQ(track().standings().size(), 3u) << "the player stays in the standings";
}

TEST_F(Eliminations, WithTwoCarsTheOpponentGoesAndThePlayerWins) {
    // Two calls with the player in front take two of the three opponents and must not decide the
    // race yet.
    track().eliminatePlayer();
    track().eliminatePlayer();
    ASSERT_EQ(track().standings().size(), 2u);
    ASSERT_FALSE(manager().gameDecision());
    // Fetched before the elimination, since afterwards the car is no longer in the standings to be
    // asked for.
    platform::GameObject* last = track().getLastPlayer();
    ASSERT_NE(last, &player());
    track().eliminatePlayer();
    EXPECT_FALSE(last->activeSelf()) << "the eliminated car leaves the track";
    EXPECT_EQ(track().standings().size(), 1u);
    EXPECT_TRUE(manager().gameDecision());
    EXPECT_EQ(manager().decidedPosition(), 1);
}

// All four cars are still listed when the race is decided. An elimination that ignored the
// decision would bring them down to three or overwrite the second place.
TEST_F(Eliminations, AfterTheDecisionAnEliminationChangesNothing) {
    manager().gameOver(2);
    const size_t before = track().standings().size();
    track().eliminatePlayer();
    EXPECT_EQ(track().standings().size(), before);
    EXPECT_EQ(manager().decidedPosition(), 2);
}

// The schedule as the tap starts it, with the cars still on the grid (no intro).
TEST_F(Eliminations, TheCountdownReadsFiveToZeroThenEliminates) {
    modes().setElimination();
    // The half second puts each sample in the middle of a reading, away from the moment the text
    // changes: 5 at 30.5 s, 4 at 31.5 s, down to 0 at 35.5 s.
    game->advance(30.5);
    std::vector<std::string> texts;
    for (int i = 0; i < 6; ++i) {
        texts.push_back(game->text("Elimination Text"));
        // The count is not checked at the last reading, 0, because the car may go during that
        // second.
        if (i < 5) EXPECT_EQ(track().standings().size(), 4u) << i;
        game->advance(1.0);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Elimination in 5 sec", "Elimination in 4 sec", "Elimination in 3 sec",
                                               "Elimination in 2 sec", "Elimination in 1 sec", "Elimination in 0 sec"}));
    EXPECT_EQ(track().standings().size(), 3u);
    EXPECT_FALSE(object("Elimination Notice").activeSelf());
    EXPECT_TRUE(object("Elimination Tag").activeSelf());
    game->advance(3.0);
    EXPECT_FALSE(object("Elimination Tag").activeSelf());
}

// The start value is set before setElimination begins the schedule. The first text is then already
// 0, and the car is gone at 30.5 s, where the usual countdown would still read 5.
TEST_F(Eliminations, ACountdownFromZeroEliminatesAtOnce) {
    modes()._eliminationCountDownBeginTime = 0;
    modes().setElimination();
    game->advance(30.5);
    EXPECT_EQ(game->text("Elimination Text"), "Elimination in 0 sec");
    EXPECT_EQ(track().standings().size(), 3u);
}

// The limits are inclusive: 40 s still earns gold, while 40.01 s is already silver. Anything above
// the bronze limit of 55 s counts as fourth place.
TEST(TimeAttackPosition, AMedalLimitEarnsThatMedal) {
    GameModeManger modes;
    GameModesHandler record;
    record.GoldTime = 40, record.SilverTime = 45, record.BronzeTime = 55;
    modes.InstantiateGameMode(GameModes::Classic, record);
    struct Case { float seconds; int position; };
    for (auto c : {Case{39, 1}, Case{40, 1}, Case{40.01f, 2}, Case{45, 2}, Case{50, 3}, Case{55, 3}, Case{55.5f, 4}})
        EXPECT_EQ(modes.evaluateTimeBasedPosition(c.seconds), c.position) << c.seconds;
}

}  // namespace
