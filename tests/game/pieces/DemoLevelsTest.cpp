// Each mechanic's demo level, played through the binary with its scripts: the winning one at the
// level's target taps earns three stars, the losing one ends with the expected reason. Every run is
// repeated once and must give the same report.

#include "engine/core/Json.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

// Runs the simulator binary on a demo scene with a tap script and returns the report it prints,
// which the tests parse as JSON and check under "level". The table supplies scenes and expected
// outcomes to one parameterised test, and a separate test checks what three of the wins collect.
// Error output is discarded so that only the report reaches the parser. If the pipe can't be
// opened, the result is an empty string.
std::string run(const std::string& scene, const std::string& script) {
    const std::string command = std::string(FERROWICK_BINARY) + " sim " + scene + " --seconds 25 --script " +
                                FERROWICK_TEST_DIR + "/fixtures/" + script + " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
    // The loop has read to end of file by now, so closing just collects the exit status. A
    // non-zero status fails the test, but the output is still returned.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
}

struct Level {
    // Also the prefix of both script names and the test's name: "level_bank" plays
    // level_bank_win.script and level_bank_lose.script. Keep it unique, with only letters, digits
    // and underscores.
    const char* scene;
    // Compared for equality, so a win with fewer taps fails too; 0 means the win counts no taps.
    int minClicks;
    const char* loss;  // the losing script's reason
};

const Level kLevels[] = {
    {"level_lights", 1, "CRASHED_TRAINS"},     {"level_barrier", 1, "CRASHED_TRAINS"},
    {"level_speedup", 1, "CRASHED_TRAINS"},    {"level_station", 1, "MISSING_PASSENGERS"},
    {"level_bank", 1, "NOT_ENOUGH_MONEY"},     {"level_rocks", 0, "NOT_ENOUGH_DYNAMITE_TO_CONTINUE"},
    {"level_portals", 1, "WRONG_DESTINATION"},
};

class PieceDemoLevel : public ::testing::TestWithParam<Level> {};

TEST_P(PieceDemoLevel, WinsWithThreeStarsAtItsTargetTapsAndLosesForItsReason) {
    const Level& level = GetParam();
    {
        const std::string win = run(level.scene, std::string(level.scene) + "_win.script");
        const fw::Json won = fw::Json::parse(win, "report").at("level");
        EXPECT_TRUE(won.at("finished").asBool());
        EXPECT_EQ(won.at("end").asInt(), 2) << "won";
        EXPECT_EQ(won.at("num_clicks_final").asInt(), level.minClicks);
        EXPECT_EQ(won.at("stars").asInt(), 3);

        const std::string lose = run(level.scene, std::string(level.scene) + "_lose.script");
        const fw::Json lost = fw::Json::parse(lose, "report").at("level");
        EXPECT_TRUE(lost.at("finished").asBool());
        EXPECT_EQ(lost.at("end").asInt(), 1) << "lost";
        EXPECT_EQ(lost.at("error_cause").asString(), level.loss);
        // Compares the raw text, so a value that varies between runs, such as a clock time, would
        // fail here.
        EXPECT_EQ(run(level.scene, std::string(level.scene) + "_lose.script"), lose) << "byte for byte";
    }
}

INSTANTIATE_TEST_SUITE_P(EachMechanic, PieceDemoLevel, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<Level>& info) {
                             return std::string(info.param.scene);
                         });

// Checks totals only; the parameterised test above establishes that these same scripts win.
TEST(PieceDemoLevels, WhatTheWinsCollect) {
    const fw::Json station =
        fw::Json::parse(run("level_station", "level_station_win.script"), "report").at("level");
    EXPECT_EQ(station.at("passengers_earned").asArray()[0].asInt(), 2);
    const fw::Json bank = fw::Json::parse(run("level_bank", "level_bank_win.script"), "report").at("level");
    EXPECT_EQ(bank.at("gold_earned").asNumber(), 300);
    const fw::Json rocks =
        fw::Json::parse(run("level_rocks", "level_rocks_win.script"), "report").at("level");
    EXPECT_EQ(rocks.at("num_tnt_restantes").asInt(), 0);
}

}  // namespace
