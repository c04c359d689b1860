// One outcome for one set of taps, on any machine: the program itself run on virtual clocks of
// different frame lengths (`--fps`, `--uneven`). What the game decides (the level, the trains,
// the cars, the labels, the achievements and the texts of the log) must come out the same as at
// 30 frames a second; what follows the frames (their count, the real time, the times of log lines
// and sounds) may differ.

#include "RunFerrowick.hpp"
#include "engine/core/Json.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kTests = std::string(FERROWICK_TEST_DIR) + "/../";

// Standard error is left out: the runs are compared by their reports.
Outcome sim(const std::string& args) {
    return ferrowick("sim " + args);
}

// The parts of a report the game decides, as one text, so that a difference shows in full.
std::string decided(const std::string& report) {
    const fw::Json r = fw::Json::parse(report, "report");
    std::string out;
    for (const char* part : {"level", "trains", "cars", "labels", "achievements"})
        if (const fw::Json* p = r.find(part)) out += std::string(part) + ": " + p->dump() + "\n";
    out += "log:";
    for (const fw::Json& line : r.at("log").asArray()) out += "\n  " + line.at("text").asString();
    return out;
}

fw::Json part(const std::string& report, const char* name) {
    return fw::Json::parse(report, "report").at(name);
}

struct Case {
    const char* name;
    const char* scene;
    const char* script;  // under tests/, or empty
    int seconds;
};

const Case kCases[] = {
    {"level_demo1", "level_demo1", "game/levelplay/fixtures/level_demo1_win.script", 25},
    {"level_demo2", "level_demo2", "game/levelplay/fixtures/level_demo2_win.script", 25},
    {"level_demo3", "level_demo3", "game/levelplay/fixtures/level_demo3_win.script", 25},
    {"level_lights", "level_lights", "game/pieces/fixtures/level_lights_win.script", 25},
    {"level_barrier", "level_barrier", "game/pieces/fixtures/level_barrier_win.script", 25},
    {"level_station", "level_station", "game/pieces/fixtures/level_station_win.script", 25},
    {"level_bank", "level_bank", "game/pieces/fixtures/level_bank_win.script", 25},
    {"level_rocks", "level_rocks", "game/pieces/fixtures/level_rocks_win.script", 25},
    {"level_portals", "level_portals", "game/pieces/fixtures/level_portals_win.script", 25},
    {"road_crossing", "road_crossing", "", 20},
    {"track_loop", "track_loop", "", 20},
};

std::string args(const Case& c, const std::string& clock) {
    std::string a = std::string(c.scene) + " --seconds " + std::to_string(c.seconds);
    if (*c.script) a += " --script " + kTests + c.script;
    return a + " " + clock;
}

class AtAnyFrameRate : public ::testing::TestWithParam<Case> {};

TEST_P(AtAnyFrameRate, TheGameDecidesWhatItDecidesAtThirtyFramesASecond) {
    const Case& c = GetParam();
    const Outcome reference = sim(args(c, "--fps 30"));
    ASSERT_EQ(reference.status, 0);
    const std::string expected = decided(reference.out);
    if (*c.script) {
        EXPECT_EQ(part(reference.out, "level").at("end").asInt(), 2) << "the script wins its level";
        EXPECT_EQ(part(reference.out, "level").at("stars").asInt(), 3);
    }
    // 15 and 60 frames a second, two sequences of uneven frames (0.3 to 1.7 of 1/30 s), and frames
    // of 0.2 s (a machine at its knees; the engine takes anything up to 1/3 s at face value).
    for (const char* clock : {"--fps 15", "--fps 60", "--uneven 11", "--uneven 12", "--fps 5"}) {
        SCOPED_TRACE(clock);
        const Outcome run = sim(args(c, clock));
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(decided(run.out), expected);
        EXPECT_NE(part(run.out, "frames").asNumber(), part(reference.out, "frames").asNumber())
            << "the frames themselves did differ";
    }
    // The plain clock (every frame 1 / target frame rate) meets these scripts, whose times fall on
    // its frames, at the same physics steps.
    const Outcome plain = sim(args(c, ""));
    ASSERT_EQ(plain.status, 0);
    EXPECT_EQ(decided(plain.out), expected);
}

INSTANTIATE_TEST_SUITE_P(EachScene, AtAnyFrameRate, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

TEST(AtAnyFrameRate, TheSameUnevenSeedGivesTheSameReportByteForByteAndAnotherSeedOtherFrames) {
    const std::string a = args(kCases[4], "--uneven 5");
    const Outcome first = sim(a), second = sim(a), other = sim(args(kCases[4], "--uneven 6"));
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(first.out, second.out);
    EXPECT_NE(part(first.out, "frames").asNumber(), part(other.out, "frames").asNumber());
}

TEST(AtAnyFrameRate, TheBarriersOneTapIsNeededAtEveryFrameLength) {
    // Waiting loses: the car runs onto the crossing as the train passes. On a machine whose frames
    // took 74 to 99 ms the train used to be past before the car came, and the level was won untapped.
    const std::string waiting =
        "level_barrier --seconds 25 --script " + kTests + "game/pieces/fixtures/level_barrier_lose.script ";
    for (const char* clock : {"", "--fps 30", "--fps 13", "--fps 12", "--fps 11", "--fps 11 --uneven 1",
                              "--fps 12 --uneven 2", "--uneven 3"}) {
        SCOPED_TRACE(clock);
        const Outcome run = sim(waiting + clock);
        ASSERT_EQ(run.status, 0);
        const fw::Json level = part(run.out, "level");
        EXPECT_EQ(level.at("end").asInt(), 1) << "lost";
        EXPECT_EQ(level.at("error_cause").asString(), "CRASHED_TRAINS");
    }
}

TEST(AtAnyFrameRate, TheLoopDoesNotDerailByItselfOnSlowFrames) {
    for (const char* clock : {"--fps 15", "--fps 5", "--fps 5 --uneven 4"}) {
        SCOPED_TRACE(clock);
        const Outcome run = sim(std::string("track_loop --seconds 30 ") + clock);
        ASSERT_EQ(run.status, 0);
        const fw::Json trains = part(run.out, "trains");
        ASSERT_EQ(trains.asArray().size(), 3u);
        for (const fw::Json& t : trains.asArray()) EXPECT_EQ(t.at("descarrilado").asInt(), 0) << t.dump();
    }
}

TEST(AtAnyFrameRate, BadFrameOptionsAreRefused) {
    for (const char* bad : {"--fps 2", "--fps 0", "--fps 1001", "--fps x", "--uneven", "--uneven -1"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(sim(std::string("track_loop --seconds 1 ") + bad).status, 2);
    }
}

}  // namespace
