// The demo levels through the program, as a player plays them: each won with its level's tap target
// and lost without it, and a scripted tap that the player could not make stops the run.

#include "engine/core/Json.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string kFixtures = std::string(FERROWICK_TEST_DIR) + "/fixtures/";

// The status stays -1 when the command did not end by a normal exit, so a check for 0 or 2 fails
// on it.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs the game through the shell and hands back its exit code and both output streams. The prefix
// goes in front of the binary, which is where the shell takes variable settings such as
// ASAN_OPTIONS. The two output files are named by process id, so test processes running side by
// side keep apart, while each further call in one process overwrites them; the text is therefore
// copied into the result before returning.
Outcome ferrowick(const std::string& args, const std::string& prefix = "") {
    const std::string base = ::testing::TempDir() + "levelplay-" + std::to_string(getpid());
    const std::string command =
        prefix + std::string(FERROWICK_BINARY) + " " + args + " >" + base + ".out 2>" + base + ".err";
    // Blocks until the game has ended, so both files are complete when they are read below.
    const int status = std::system(command.c_str());
    Outcome o;
    // The value from system is a wait status, not the exit code: an exit with 2 arrives as 512 on
    // Linux, and WEXITSTATUS turns it back into 2.
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    for (auto [file, text] : {std::pair{base + ".out", &o.out}, std::pair{base + ".err", &o.err}}) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        *text = s.str();
    }
    return o;
}

// One demo scene, the taps its winning script makes, which is also its target for three stars, and
// the cause its losing script must report.
struct DemoCase {
    std::string scene;
    int minClicks;
    std::string lostCause;
};

TEST(DemoLevels, EachIsWonWithItsTapTargetForThreeStarsAndLostWithoutIt) {
    for (const DemoCase& c :
         {DemoCase{"level_demo1", 1, "WRONG_DESTINATION"}, DemoCase{"level_demo2", 2, "WRONG_DESTINATION"},
          DemoCase{"level_demo3", 1, "WRONG_DESTINATION"}}) {
        SCOPED_TRACE(c.scene);
        const Outcome win =
            ferrowick("sim " + c.scene + " --seconds 12 --script " + kFixtures + c.scene + "_win.script");
        ASSERT_EQ(win.status, 0) << win.err;
        const fw::Json report = fw::Json::parse(win.out, "report");
        const fw::Json& won = report.at("level");
        // An end of 2 is a win and 1 a loss.
        EXPECT_EQ(won.at("end").asInt(), 2);
        EXPECT_TRUE(won.at("finished").asBool());
        EXPECT_EQ(won.at("stars").asInt(), 3);
        EXPECT_EQ(won.at("num_clicks").asInt(), c.minClicks);
        EXPECT_EQ(won.at("num_clicks_final").asInt(), c.minClicks);
        EXPECT_EQ(won.at("error_cause").asString(), "");
        EXPECT_EQ(won.at("skips_left").asInt(), 3);
        // Every coloured locomotive home, at its own colour.
        for (const fw::Json& train : report.at("trains").asArray()) {
            // Wagons are passed over: the arrival flag is asked of locomotives alone.
            if (train.at("is_wagon").asBool()) continue;
            EXPECT_TRUE(train.at("finalizado_ok").asBool()) << train.at("path").asString();
        }
        bool yahoo = false;
        for (const fw::Json& sound : report.at("sounds").asArray())
            yahoo = yahoo || sound.at("name").asString() == "yahoo_clip";
        EXPECT_TRUE(yahoo);

        const Outcome lose =
            ferrowick("sim " + c.scene + " --seconds 12 --script " + kFixtures + c.scene + "_lose.script");
        // A lost level still exits with 0. The exit code tells that the run went through; the
        // result is in the report.
        ASSERT_EQ(lose.status, 0) << lose.err;
        const fw::Json lostReport = fw::Json::parse(lose.out, "report");
        const fw::Json& lost = lostReport.at("level");
        // The loss sound alternates with the scene's place in the build list.
        const std::string clip =
            "try_again_clip" + std::to_string(lostReport.at("build_index").asInt() % 2 + 1);
        // The clip number is the build index modulo 2, plus 1: index 4 gives try_again_clip1,
        // index 5 try_again_clip2.
        bool tryAgain = false;
        for (const fw::Json& sound : lostReport.at("sounds").asArray())
            tryAgain = tryAgain || sound.at("name").asString() == clip;
        EXPECT_TRUE(tryAgain) << clip;
        EXPECT_EQ(lost.at("end").asInt(), 1);
        EXPECT_EQ(lost.at("stars").asInt(), 0);
        EXPECT_EQ(lost.at("error_cause").asString(), c.lostCause);
    }
}

// The second run repeats the same arguments without a seed, so the report may hold nothing that
// differs between runs, such as a clock time or a clock-made seed.
TEST(DemoLevels, TheThirdHasCarsOnItsRoadAndAllThreeRunTheSameEveryTime) {
    const std::string args = "sim level_demo3 --seconds 8 --script " + kFixtures + "level_demo3_win.script";
    const Outcome run = ferrowick(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const fw::Json report = fw::Json::parse(run.out, "report");
    ASSERT_EQ(report.at("cars").asArray().size(), 2u);
    for (const fw::Json& car : report.at("cars").asArray()) EXPECT_EQ(car.at("descarrilado").asInt(), 0);
    EXPECT_EQ(ferrowick(args).out, run.out) << "byte for byte";
}

// The run must end with exit code 2 and name the script, the line and the reason on the error
// stream. The message is searched for as a part, since other text may stand around it.
TEST(DemoLevels, AScriptedTapThePlayerCouldNotMakeStopsTheRunAtItsLine) {
    struct Case {
        std::string script, message;
    };
    for (const Case& c :
         {Case{"tap_train.script", "tap_train.script:3: tap switch: the picker finds locomotive"},
          Case{"tap_bogie.script",
               "tap_bogie.script:3: tap locomotive/TrainPointDel: the object has no tap collider"}}) {
        const Outcome run = ferrowick("sim level_demo1 --seconds 6 --script " + kFixtures + c.script);
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// In the window: a click where the switch shows throws it; a click on the ground counts nothing.
TEST(DemoLevels, InTheWindowAClickOnTheSwitchThrowsItAndOneOnTheGroundCountsNothing) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (run under scripts/xvfb-test)";
    // The GL and D-Bus libraries leak inside themselves and unload before exit, where the leak
    // checker can no longer tell their allocations from ours (the unit tests catch ours).
    const std::string window = "ASAN_OPTIONS=detect_leaks=0 ";
    const Outcome tap =
        ferrowick("--scene level_demo1 --frames 45 --script " + kFixtures + "window_tap.script", window);
    ASSERT_EQ(tap.status, 0) << tap.err;
    // Held by value, because the parsed report is a temporary that is gone after this statement; a
    // reference into it would dangle.
    const fw::Json played = fw::Json::parse(tap.out, "report").at("level");
    EXPECT_EQ(played.at("state").asInt(), 1);
    EXPECT_EQ(played.at("num_clicks").asInt(), 1);

    // The ground under the screen's upper-left quarter: nothing there takes a tap.
    const std::string ground =
        ::testing::TempDir() + "levelplay-ground-" + std::to_string(getpid()) + ".script";
    // The unnamed stream closes at the end of this statement, so the script is fully on disk
    // before the game opens it. Its short hold starts the level; the press at 0.5 s is the one
    // being tested.
    std::ofstream(ground) << "0.2 hold 0.1\n0.5 down 200 200\n0.6 up 200 200\n";
    const Outcome miss = ferrowick("--scene level_demo1 --frames 45 --script " + ground, window);
    ASSERT_EQ(miss.status, 0) << miss.err;
    const fw::Json missed = fw::Json::parse(miss.out, "report").at("level");
    // State 1 shows that the level was running, so the zero below means the click hit nothing
    // rather than that the level had not started.
    EXPECT_EQ(missed.at("state").asInt(), 1);
    EXPECT_EQ(missed.at("num_clicks").asInt(), 0);
    std::remove(ground.c_str());
}

TEST(DemoLevels, InTheWindowTheRandomSourceStartsFromTheClockUnlessASeedIsGiven) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (run under scripts/xvfb-test)";
    const std::string window = "ASAN_OPTIONS=detect_leaks=0 ";
    const std::string script =
        ::testing::TempDir() + "levelplay-seed-" + std::to_string(getpid()) + ".script";
    std::ofstream(script) << "# nothing to do\n";
    // The extra text is joined straight onto the script path, so it must begin with a space. The
    // status is checked with EXPECT because ASSERT returns without a value, which does not compile
    // in a lambda that returns one.
    const auto seedOf = [&](const std::string& extra) {
        const Outcome run = ferrowick("--scene road_crossing --frames 2 --script " + script + extra, window);
        EXPECT_EQ(run.status, 0) << run.err;
        return fw::Json::parse(run.out, "report").at("seed").asNumber();
    };
    const double first = seedOf(""), second = seedOf("");
    EXPECT_NE(first, second) << "two games, two deals of cars";
    EXPECT_NE(first, 0);
    EXPECT_EQ(seedOf(" --seed 12345"), 12345);
    std::remove(script.c_str());
}

}  // namespace
