// The drive tool, run as the executable.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "gridline_process.h"

namespace {

// The members are grouped by type, not in column order; the scan in rows maps the columns t,
// speed, gear, rpm, drifting onto them.
struct Row {
    int t, gear, drifting;
    float speed, rpm;
};

// Keeps the lines that yield all five numbers and drops the rest, so the CSV header and any text
// the tool prints around the table need no special handling.
std::vector<Row> rows(const std::string& out) {
    std::vector<Row> result;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        Row r;
        if (std::sscanf(line.c_str(), "%d,%f,%d,%f,%d", &r.t, &r.speed, &r.gear, &r.rpm, &r.drifting) == 5) result.push_back(r);
    }
    return result;
}

TEST(DriveTool, TheDefaultCarGoesThroughAllSixGearsToASteadyTopSpeedOnTheLoop) {
    auto run = testing_support::runGridline("--headless --drive default --seconds 45");
    ASSERT_EQ(run.status, 0) << run.output;
    // Searching backwards from position 0 can match at the very start and nowhere else.
    EXPECT_EQ(run.output.rfind("t,speed_kmh,gear,rpm,drifting\n", 0), 0u) << "a CSV header first";
    auto table = rows(run.output);
    ASSERT_EQ(table.size(), 45u);
    int gear = 1, held = 0, longestHold = 0;
    for (const Row& r : table) {
        // Checked before the break, so the row at 41 s is still compared with the gear held at 40
        // s.
        EXPECT_GE(r.gear, gear) << "at " << r.t << " s: up through the gears on the straight";
        if (r.t > 40) break;  // the hairpin comes after
        gear = r.gear;
        // Counts consecutive rows and starts over at a miss: speeds of 219.6, 220.1, 218 and 220
        // give 1, 2, 0, 1, and longestHold stays 2.
        held = r.speed >= 219.5f && r.speed <= 220.5f ? held + 1 : 0;
        longestHold = std::max(longestHold, held);
    }
    EXPECT_EQ(gear, 6);
    EXPECT_GE(longestHold, 5) << "seconds at 220 km/h";
}

TEST(DriveTool, CarsGoByIndexOrNameAndAnUnknownCarIsRefused) {
    auto byIndex = testing_support::runGridline("--headless --drive 13 --seconds 3");
    ASSERT_EQ(byIndex.status, 0) << byIndex.output;
    EXPECT_EQ(rows(byIndex.output).size(), 3u);
    EXPECT_NE(byIndex.output.find("Gameplay Cars\\Ferrari,"), std::string::npos);
    auto byName = testing_support::runGridline("--headless --drive Pagani --seconds 2");
    EXPECT_EQ(byName.status, 0);
    EXPECT_NE(byName.output.find("Gameplay Cars\\Pagani,"), std::string::npos);
    // An index, a name and a path that climbs out of the folder: the three must end in the same
    // status and message.
    for (const char* car : {"17", "Lada", "\"..\\\\outside\""}) {
        auto refused = testing_support::runGridline(std::string("--headless --drive ") + car + " --seconds 2");
        EXPECT_EQ(refused.status, 2) << car << ": " << refused.output;
        EXPECT_NE(refused.output.find("no car"), std::string::npos) << refused.output;
    }
}

}  // namespace
