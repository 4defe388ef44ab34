// The race's result is saved whole or not at all: when the store refuses it, the record stays
// as it was before the race, with an error line, and the result is still shown.
#include <sqlite3.h>

#include "platform/prefs/sqlite_prefs.h"
#include "race_game.h"

namespace {

using namespace race_test;

std::vector<std::string> listing(const platform::Prefs& prefs) {
    std::vector<std::string> lines;
    for (auto& e : prefs.entries()) lines.push_back(e.key + "=" + e.value);
    return lines;
}

TEST_F(RaceTest, AResultTheStoreRefusesLeavesTheWholeRecordAsItWas) {
    openLevel(kClassic, [](platform::Prefs& p) {
        p.setInt("Inflict Demage#", 15);
        for (int task = 0; task < 3; ++task) p.setInt("DT#" + std::to_string(task) + "TCount", 5);
    });
    auto* store = dynamic_cast<platform::SqlitePrefs*>(&prefs());
    ASSERT_NE(store, nullptr);
    ASSERT_FALSE(store->inMemory());
    const auto before = listing(prefs());

    // Another program holds the store's write lock for the whole race end.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(store->path().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    manager().gameOver(1);
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    EXPECT_TRUE(game->logContains("the result of this race could not be saved"));
    EXPECT_EQ(listing(prefs()), before) << "no gold without the stars, no stars without the damage";
    EXPECT_TRUE(shown("Result Dialog"));
    EXPECT_EQ(game->text("Result Gold Text"), "1000");
    EXPECT_TRUE(prefs().setInt("Gold", 1)) << "the store takes writes again once it is free";
}

}  // namespace
