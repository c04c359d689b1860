// The map and the screen-based menu through the program, the way a player reaches them: taps on
// the map's stations through the picker, keys on the screen menu's focus.

#include "engine/core/Json.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string kFixtures = std::string(FERROWICK_TEST_DIR) + "/fixtures/";

// The report of a sim run in a data folder of its own (no progress stored).
fw::Json sim(const std::string& args) {
    const std::string base = ::testing::TempDir() + "ferrowick-menuscenes-" + std::to_string(getpid());
    const std::string out = base + ".json";
    const std::string command = std::string(FERROWICK_BINARY) + " sim " + args + " --data-dir " + base +
                                "-data >" + out + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return fw::Json::parse(text.str(), out);
}

std::vector<std::string> loads(const fw::Json& report) {
    std::vector<std::string> names;
    for (const fw::Json& name : report.at("scene_loads").asArray()) names.push_back(name.asString());
    return names;
}

TEST(MenuScenes, ATapOnTheFirstStationStartsItsLevelAndALockedOneDoesNothing) {
    const fw::Json report = sim("map_world0 --seconds 1 --script " + kFixtures + "map_taps.script");
    EXPECT_EQ(loads(report), std::vector<std::string>{"level_industrial_01"});
}

TEST(MenuScenes, TheScreenMenuIsPlayedWithTheKeys) {
    // Start, then right to world 1 (not open: the focus skips it, staying on world 0), Return opens
    // world 0's levels, Return on the focused first level loads it.
    const fw::Json report = sim("ui_menu --seconds 4.5 --script " + kFixtures + "ui_menu_keys.script");
    EXPECT_EQ(loads(report), std::vector<std::string>{"level_industrial_01"});
}

}  // namespace
