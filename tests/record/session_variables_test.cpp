/*
 * Runs the saved race results, gold, car damage, per-car increments and car colour through
 * SessionVariables, and tests the colour text codec on its own. Each Record test starts from a
 * fresh in-memory store, so state builds up between the calls of one test but not between tests.
 * The level and the selected car are not arguments of most calls: they are read from the store and
 * become part of the key names, which is why the tests set them beforehand and read results back
 * by full key.
 */
#include <gtest/gtest.h>

#include "platform/prefs/sqlite_prefs.h"
#include "record/color_text.h"
#include "record/session_variables.h"

namespace {

class Record : public ::testing::Test {
protected:
    // Members initialise in declaration order, so the store has to stay above the reference that
    // binds to it.
    std::unique_ptr<platform::SqlitePrefs> store = platform::SqlitePrefs::openInMemory();
    platform::Prefs& prefs = *store;
};

TEST_F(Record, StarsAndCareerFollowTheBestResultOfEachLevel) {
    prefs.setInt("Level", 12);
    struct Step { int position; int levelStars; int totalStars; int career; };
    const Step steps[] = {
        {1, 2, 2, 1},  // first finish in 2nd place
        {0, 3, 3, 1},  // a later win adds one star, no career
        {2, 3, 3, 1},  // a later 3rd place changes nothing
    };
    // The steps share one store, so their order matters: the total goes to 2, then to 2 + (3 - 2)
    // = 3, and stays there because a worse finish does not lower the best.
    for (const auto& s : steps) {
        SessionVariables::Set_Level_Stars(prefs, s.position);
        EXPECT_EQ(prefs.getInt("Level Stars12"), s.levelStars) << "position " << s.position;
        EXPECT_EQ(prefs.getInt("Total Stars"), s.totalStars);
        EXPECT_EQ(prefs.getInt("Level12S"), 1);
        EXPECT_EQ(prefs.getInt("Player Career"), s.career);
    }
    EXPECT_FALSE(prefs.hasKey("Level12")) << "the level number alone is no key";
}

TEST_F(Record, FinishingFourthStillCountsTheLevelOnce) {
    prefs.setInt("Level", 3);
    SessionVariables::Set_Level_Stars(prefs, 3);
    EXPECT_FALSE(prefs.hasKey("Level Stars3"));
    EXPECT_EQ(prefs.getInt("Total Stars"), 0);
    EXPECT_EQ(prefs.getInt("Level3S"), 1);
    EXPECT_EQ(prefs.getInt("Player Career"), 1);
    // A second level separates the two counters: level 3 gave no stars and level 4 gives three,
    // yet both count once towards the career.
    prefs.setInt("Level", 4);
    SessionVariables::Set_Level_Stars(prefs, 0);
    EXPECT_EQ(prefs.getInt("Total Stars"), 3);
    EXPECT_EQ(prefs.getInt("Player Career"), 2);
}

TEST_F(Record, RewardAndDamage) {
    SessionVariables::addReward(prefs, 100);
    EXPECT_EQ(prefs.getInt("Gold"), 350) << "a fresh balance reads 250";
    SessionVariables::addReward(prefs, -500);
    EXPECT_EQ(prefs.getInt("Gold"), -150) << "a negative reward may take the balance below zero";

    // Car 10 is used because its key begins with the whole key of car 1, so a number cut short
    // would show up in the last check.
    prefs.setInt("Selected Car", 10);
    prefs.setInt("Car Demage#10", 90);
    SessionVariables::Apply_Car_Demage(prefs, 30);
    EXPECT_EQ(prefs.getInt("Car Demage#10"), 120) << "damage is not capped";
    EXPECT_FALSE(prefs.hasKey("Car Demage#1"));
}

TEST_F(Record, IncrementsAreReadPerCar) {
    prefs.setFloat("Car SpeedI#1", 4.5f);
    prefs.setFloat("Car SpeedI#10", 9.25f);
    EXPECT_FLOAT_EQ(SessionVariables::getIncrementedAttribute(prefs, "Car SpeedI#", 1), 4.5f);
    EXPECT_FLOAT_EQ(SessionVariables::getIncrementedAttribute(prefs, "Car SpeedI#", 10), 9.25f);
    EXPECT_FLOAT_EQ(SessionVariables::getIncrementedAttribute(prefs, "Car SpeedI#", 2), 0.0f);
}

TEST(ColorText, EncodesAndDecodesExactly) {
    struct Case { platform::Color color; const char* text; };
    const Case cases[] = {
        {{0, 0, 0, 1}, "0/0/0/1"},
        {{1, 1, 1, 1}, "1/1/1/1"},
        {{1, 0.5f, 0, 0.5f}, "1/0.5/0/0.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(record::colorEncoder(c.color), c.text);
        EXPECT_EQ(record::colorDecoder(c.text), c.color);
    }
    // These values have no short decimal form, so the encoder has to write enough digits for each
    // float to come back equal.
    platform::Color odd{77.0f / 255.0f, 1.0f / 3.0f, 0.1f, 0.9999999f};
    EXPECT_EQ(record::colorDecoder(record::colorEncoder(odd)), odd);
    EXPECT_EQ(record::colorEncoder({77.0f / 255.0f, 0, 0, 1}).substr(0, 9), "0.3019608");
}

TEST(ColorText, EmptyAndMalformedTextsReadAsMagenta) {
    for (const char* text : {"", "0", "1/0/0", "1/zero/0/1", "1//0/1"})
        EXPECT_EQ(record::colorDecoder(text), platform::Color::magenta()) << '"' << text << '"';
    EXPECT_EQ(record::colorDecoder("0.5/0.25/1/1/7"), (platform::Color{0.5f, 0.25f, 1, 1})) << "extra parts are ignored";
}

TEST_F(Record, CarColourOfTheSelectedCar) {
    // With neither a selected car nor a colour stored, the result is the same magenta that an
    // unreadable text gives.
    EXPECT_EQ(SessionVariables::getCarColor(prefs), platform::Color::magenta());
    prefs.setInt("Selected Car", 3);
    prefs.setString("Car Color#3", "0.2/0.4/0.6/1");
    EXPECT_EQ(SessionVariables::getCarColor(prefs), (platform::Color{0.2f, 0.4f, 0.6f, 1}));
}

}  // namespace
