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

std::vector<double> numbers(const fw::Json& array) {
    std::vector<double> out;
    for (const fw::Json& v : array.asArray()) out.push_back(v.asNumber());
    return out;
}

TEST(MenuScenes, TheGridHeadersStarStandsOnItsTextsLineInEveryScript) {
    // The Arabic and CJK faces sit lower in the header's box than the Latin one: the star follows
    // the letters, not the box.
    for (const std::string language : {"English", "Arabic", "Japanese", "Russian", "Korean"}) {
        SCOPED_TRACE(language);
        const std::string gui =
            ::testing::TempDir() + "ferrowick-menuscenes-grid-" + std::to_string(getpid()) + ".json";
        sim("intro_level --seconds 9 --system-language " + language + " --script " + kFixtures +
            "menu_grid.script --gui " + gui);
        std::ifstream in(gui);
        std::stringstream text;
        text << in.rdbuf();
        const fw::Json list = fw::Json::parse(text.str(), gui);
        std::vector<double> ink, star;
        for (const fw::Json& item : list.at("items").asArray()) {
            const std::vector<double> r = numbers(item.at("rect"));
            if (r[1] > 0.1 * 720) continue;  // the header's band
            if (item.at("kind").asString() == "label" && item.find("ink_rect"))
                ink = numbers(item.at("ink_rect"));
            if (item.find("texture") && item.at("texture").asString() == "Buttons/star") star = r;
        }
        ASSERT_EQ(ink.size(), 4u) << "no header";
        ASSERT_EQ(star.size(), 4u) << "no star beside it";
        EXPECT_NEAR(star[1] + star[3] / 2, ink[1] + ink[3] / 2, 0.1 * ink[3]);
        EXPECT_GT(star[0], ink[0] + ink[2]) << "the star stands after the text";
    }
}

}  // namespace
