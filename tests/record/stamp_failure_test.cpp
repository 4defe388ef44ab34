// A damaged stamp in the store ends the step that read it, with a log line; the game
// goes on, the repeating check keeps trying, and nothing in the store changes.
#include <gtest/gtest.h>

#include "headless_game.h"
#include "record/date_handler.h"

namespace {

class CooldownCheck : public platform::Component {
public:
    void start() override { invokeRepeating("CheckCooldown", 0, 5); }
    void CheckCooldown() {
        ++checks;
        std::string left;
        if (DateHandler::checkTimeBasedEventStatus(engine().prefs(), engine().clock(), "Free Coin", 10, left))
            engine().prefs().deleteKey("Free Coin");
        engine().prefs().setString("Cooldown Text", left);
    }
    int checks = 0;
};

TEST(StampFailure, EndsTheStepAndTheLoopGoesOn) {
    testing_support::HeadlessGame game({.boot = false});
    game.engine().types().add<CooldownCheck>("CooldownCheck").op("CheckCooldown", &CooldownCheck::CheckCooldown);
    game.prefs().setString("Free Coin", "2025/2/30/0/0/0");
    auto& check = game.scene().createObject("Rewards").addComponent<CooldownCheck>();
    game.advance(11);
    EXPECT_EQ(check.checks, 3) << "the repeating check ran at 0, 5 and 10 s";
    EXPECT_TRUE(game.logContains("CheckCooldown on 'Rewards' failed: clock stamp \"2025/2/30/0/0/0\" is not a real date"));
    EXPECT_EQ(game.prefs().getString("Free Coin"), "2025/2/30/0/0/0");
    EXPECT_FALSE(game.prefs().hasKey("Cooldown Text")) << "the step ended before it wrote anything";

    DateHandler::setTimeBasedEvents(game.prefs(), game.clock().nowLocalSeconds(), "Free Coin");
    game.advance(5);
    EXPECT_EQ(game.prefs().getString("Cooldown Text"), "09:59");
}

}  // namespace
