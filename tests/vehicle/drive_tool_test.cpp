// The drive tool, run as the executable.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct Run {
    int status = -1;
    std::string out;
};

Run gridline(const std::string& arguments) {
    std::string command = std::string(GRIDLINE_BIN) + " " + arguments + " 2>&1";
    Run run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

struct Row {
    int t, gear, drifting;
    float speed, rpm;
};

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
    auto run = gridline("--headless --drive default --seconds 45");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.rfind("t,speed_kmh,gear,rpm,drifting\n", 0), 0u) << "a CSV header first";
    auto table = rows(run.out);
    ASSERT_EQ(table.size(), 45u);
    int gear = 1, held = 0, longestHold = 0;
    for (const Row& r : table) {
        EXPECT_GE(r.gear, gear) << "at " << r.t << " s: up through the gears on the straight";
        if (r.t > 40) break;  // the hairpin comes after
        gear = r.gear;
        held = r.speed >= 219.5f && r.speed <= 220.5f ? held + 1 : 0;
        longestHold = std::max(longestHold, held);
    }
    EXPECT_EQ(gear, 6);
    EXPECT_GE(longestHold, 5) << "seconds at 220 km/h";
}

TEST(DriveTool, CarsGoByIndexOrNameAndAnUnknownCarIsRefused) {
    auto byIndex = gridline("--headless --drive 13 --seconds 3");
    ASSERT_EQ(byIndex.status, 0) << byIndex.out;
    EXPECT_EQ(rows(byIndex.out).size(), 3u);
    EXPECT_NE(byIndex.out.find("Gameplay Cars\\Ferrari,"), std::string::npos);
    auto byName = gridline("--headless --drive Pagani --seconds 2");
    EXPECT_EQ(byName.status, 0);
    EXPECT_NE(byName.out.find("Gameplay Cars\\Pagani,"), std::string::npos);
    for (const char* car : {"17", "Lada", "\"..\\\\outside\""}) {
        auto refused = gridline(std::string("--headless --drive ") + car + " --seconds 2");
        EXPECT_EQ(refused.status, 2) << car << ": " << refused.out;
        EXPECT_NE(refused.out.find("no car"), std::string::npos) << refused.out;
    }
}

}  // namespace
