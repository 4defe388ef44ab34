// gridline --headless --ai-race as a user runs it: laps, the order and the real-time factor,
// and clear refusals of what it cannot do.
#include <gtest/gtest.h>

#include <regex>

#include "app/ai_race.h"
#include "gridline_process.h"
#include "headless_game.h"
#include "platform/scene.h"
#include "vehicle/trelk_camera.h"

namespace {

// Runs the real program as a separate process, so the checks read only its exit status and printed
// text. The fixed seed and the two-car, two-lap race settle how many lap lines to expect.
TEST(AiRaceTool, PrintsEveryLapTheOrderAndTheRealTimeFactor) {
    const auto run = testing_support::runGridline("--headless --ai-race 1 --cars 2 --laps 2 --seed 3");
    ASSERT_EQ(run.status, 0) << run.output;
    // Only car 1 or 2 and lap 1 or 2 match, with the time at exactly two decimals; a change to the
    // lap line's wording or format has to be made here too.
    const std::regex lap(R"(lap: car [12] \(Camaro\) lap [12] [0-9]+\.[0-9]{2} s)");
    // The distance between the iterators is the number of matches: 2 cars times 2 laps gives 4.
    const auto laps = std::distance(std::sregex_iterator(run.output.begin(), run.output.end(), lap), std::sregex_iterator());
    EXPECT_EQ(laps, 4) << run.output;
    // The newline in the text ties first place to the line right under the heading.
    EXPECT_NE(run.output.find("order:\n  1. car "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  2. car "), std::string::npos) << run.output;
    EXPECT_TRUE(std::regex_search(run.output, std::regex(R"(simulated [0-9.]+ s, wall [0-9.]+ s, real-time factor [0-9]+x)")))
        << run.output;
}

TEST(AiRaceTool, RefusesWhatItCannotRace) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    // The two bad --cars values must be told apart: 5 is a number out of range, while "two" is no
    // number at all.
    const Case cases[] = {
        {"--headless --ai-race 42", "no level '42'"},
        {"--headless --ai-race 1 --cars 5", "--cars takes 1 to 4"},
        {"--headless --ai-race 1 --cars two", "--cars needs a whole number"},
        {"--headless --ai-race 1 --laps 0", "--laps takes 1 or more"},
        {"--headless --ai-race 1 --car 99", "no car '99'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto run = testing_support::runGridline(c.arguments);
        // EXPECT rather than ASSERT, so one wrong refusal does not hide the cases after it.
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

}  // namespace

namespace {

// With a camera, Tab moves the chase camera on to the next car, round to the first again.
TEST(AiRaceCamera, TabFollowsTheNextCar) {
    testing_support::HeadlessGame game({.boot = false});
    std::string error;
    auto race = app::AiRace::start(game.engine(), {.level = "demo", .cars = 3, .laps = 1, .camera = true}, error);
    ASSERT_TRUE(race) << error;
    auto* camera = game.scene().findComponent<vehicle::Trelk_Camera>();
    ASSERT_NE(camera, nullptr);
    // Starts with the car followed before any key press, so the list ends with four entries: the
    // start and three presses.
    std::vector<platform::GameObject*> followed{camera->playerCar};
    for (int i = 0; i < 3; ++i) {
        game.engine().input().keyDown("Tab");
        race->frame();
        // The release gets a frame of its own, so each pass is a separate press and not one key
        // held down.
        game.engine().input().keyUp("Tab");
        race->frame();
        followed.push_back(camera->playerCar);
    }
    const auto& cars = race->cars();
    // With three cars the third press has to come back to cars[0], which proves the wrap as well
    // as the order.
    EXPECT_EQ(followed, (std::vector<platform::GameObject*>{cars[0].object, cars[1].object, cars[2].object, cars[0].object}));
}

}  // namespace
