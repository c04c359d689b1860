// `ferrowick solve` as a designer runs it: the program itself, on small fixture levels whose par is
// worked out by hand (each scene's comment says how), and the schedules it finds played back with
// `ferrowick sim`.

#include "engine/core/Json.hpp"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Outcome run(const std::string& command) {
    static int calls = 0;
    const std::string base =
        ::testing::TempDir() + "solver-" + std::to_string(getpid()) + "-" + std::to_string(++calls);
    const int status = std::system((command + " >" + base + ".out 2>" + base + ".err").c_str());
    Outcome o;
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = readFile(base + ".out");
    o.err = readFile(base + ".err");
    fs::remove(base + ".out");
    fs::remove(base + ".err");
    return o;
}

Outcome ferrowick(const std::string& args) {
    return run(std::string(FERROWICK_BINARY) + " " + args);
}

// An asset folder of the game's own prefabs, pictures and texts with the fixture levels as its
// scenes: the fixtures are on no build list of the game.
const fs::path& fixtureAssets() {
    static const fs::path folder = [] {
        const fs::path root = fs::path(::testing::TempDir()) / ("solver-assets-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        for (const char* entry : {"prefabs", "locales", "pictures", "settings.json"})
            fs::create_symlink(fs::path(FERROWICK_ASSET_DIR) / entry, root / entry);
        std::string list;
        for (const auto& f : fs::directory_iterator(fs::path(FERROWICK_TEST_DIR) / "fixtures")) {
            if (f.path().extension() != ".scene") continue;
            fs::copy_file(f.path(), root / "scenes" / f.path().filename());
            list += std::string(list.empty() ? "" : ", ") + "\"" + f.path().stem().string() + "\"";
        }
        std::ofstream(root / "build.json") << "{\"scenes\": [" << list << "]}\n";
        return root;
    }();
    return folder;
}

std::string assetsOption() {
    return " --assets " + fixtureAssets().string();
}

// The one JSON line `solve --json` prints for one level.
fw::Json solveJson(const std::string& scene, const std::string& options, int* status = nullptr) {
    const Outcome o = ferrowick("solve " + scene + " --json" + options);
    if (status) *status = o.status;
    EXPECT_FALSE(o.out.empty()) << o.err;
    return fw::Json::parse(o.out, "solve");
}

// Plays `script` on `scene` with `ferrowick sim` for the solver's full time (its hold at 1.2 s and
// 90 s of play); returns the report.
std::string simReport(const std::string& scene, const std::string& script, const std::string& assets,
                      double seconds = 91.2) {
    const fs::path file =
        fs::path(::testing::TempDir()) / ("solver-" + std::to_string(getpid()) + "-" + scene + ".script");
    std::ofstream(file) << script;
    const Outcome o = ferrowick("sim " + scene + " --seconds " + std::to_string(seconds) + " --script " +
                                file.string() + assets);
    EXPECT_EQ(o.status, 0) << o.err;
    fs::remove(file);
    return o.out;
}

// A script of the start and one tap of `object` on the frame of `time` (a frame's time rounded
// down to the millisecond still falls on that frame).
std::string withTapAt(const std::string& object, double time) {
    char at[32];
    std::snprintf(at, sizeof at, "%.3f", std::floor(time * 1000 + 1e-6) / 1000);
    return "1.2 hold 0.3\n" + std::string(at) + " tap " + object + "\n";
}

int levelEnd(const std::string& report) {
    return fw::Json::parse(report, "report").at("level").at("end").asInt();
}

struct ParCase {
    std::string scene;
    int par;
    bool fixture;  // else one of the game's levels
};

TEST(Solver, FindsTheParWorkedOutByHandAndItsScheduleReplaysToAWinWithTheWorkersReport) {
    for (const ParCase& c : {ParCase{"solve_switch", 1, true}, ParCase{"solve_order", 1, true},
                             ParCase{"level_demo1", 1, false}, ParCase{"level_demo2", 2, false}}) {
        SCOPED_TRACE(c.scene);
        const std::string assets = c.fixture ? assetsOption() : "";
        int status = -1;
        const fw::Json result = solveJson(c.scene, " --max-taps 3 --jobs 8" + assets, &status);
        EXPECT_EQ(status, 0);
        ASSERT_TRUE(result.at("par").isNumber());
        EXPECT_EQ(result.at("par").asInt(), c.par);
        EXPECT_GE(result.at("schedules").asInt(), 1);
        EXPECT_TRUE(result.at("verified").asBool());
        EXPECT_TRUE(result.at("coverage").at("exhausted").asBool());
        EXPECT_EQ(result.at("taps").asArray().size(), static_cast<std::size_t>(c.par));
        // Any press while the level waits starts it: one tap at most comes first, and then no hold.
        int starting = 0;
        for (const fw::Json& tap : result.at("taps").asArray()) starting += tap.at("before_start").asBool();
        EXPECT_LE(starting, 1);
        const std::string script = result.at("script").asString();
        EXPECT_EQ(script.find(" hold ") == std::string::npos, starting == 1) << script;

        // The stored script, played by a fresh `ferrowick sim`, wins with par taps and three stars,
        // and gives exactly the report the solver's worker gave.
        const std::string report = simReport(c.scene, result.at("script").asString(), assets,
                                             result.at("replay_seconds").asNumber());
        const fw::Json level = fw::Json::parse(report, "report").at("level");
        EXPECT_EQ(level.at("end").asInt(), 2);
        EXPECT_EQ(level.at("num_clicks").asInt(), c.par);
        EXPECT_EQ(level.at("stars").asInt(), 3) << "minClicks equals the par in these levels";
        EXPECT_EQ(report, result.at("report").dump() + "\n");
    }
}

TEST(Solver, ATrainHeldAtAStopIsLetGoInPlayAndLightingDynamiteIsNotCounted) {
    // The station demo: the red train waits at the station until tapped, once both red passengers
    // are aboard; a tap before it stops there is too soon. The rocks demo: one stick of dynamite on
    // the red train's rocks, a tap the level does not count, so its par is 0 (its minClicks).
    const fw::Json station = solveJson("level_station", " --max-taps 2 --jobs 8");
    ASSERT_EQ(station.at("par").asInt(), 1);
    const fw::Json& tap = station.at("taps").asArray().at(0);
    EXPECT_EQ(tap.at("object").asString(), "station");
    EXPECT_FALSE(tap.at("before_start").asBool());
    EXPECT_TRUE(tap.at("fair").asBool());
    EXPECT_EQ(levelEnd(simReport("level_station", station.at("script").asString(), "")), 2);
    EXPECT_NE(levelEnd(simReport("level_station", withTapAt("station", tap.at("from").asNumber() - 0.3), "")),
              2);

    const fw::Json rocks = solveJson("level_rocks", " --max-taps 2 --jobs 8");
    ASSERT_TRUE(rocks.at("par").isNumber());
    EXPECT_EQ(rocks.at("par").asInt(), 0);
    EXPECT_EQ(rocks.at("min_clicks").asInt(), 0);
    ASSERT_EQ(rocks.at("taps").asArray().size(), 1u) << "without the stick the train stops at its rocks";
    EXPECT_EQ(rocks.at("taps").asArray()[0].at("object").asString(), "rocks_east");
    const fw::Json level =
        fw::Json::parse(simReport("level_rocks", rocks.at("script").asString(), ""), "report").at("level");
    EXPECT_EQ(level.at("end").asInt(), 2);
    EXPECT_EQ(level.at("stars").asInt(), 3);
}

TEST(Solver, ATapThatOnlyWinsInTheFirstMomentsOfPlayIsMarkedUnfair) {
    // Two trains close together on one line to a switch: it must be thrown in the moment between
    // the first clearing it and the second reaching it, early in play.
    const fw::Json result = solveJson("solve_early", " --max-taps 1 --jobs 8" + assetsOption());
    ASSERT_EQ(result.at("par").asInt(), 1);
    const fw::Json& tap = result.at("taps").asArray().at(0);
    EXPECT_FALSE(tap.at("before_start").asBool());
    EXPECT_FALSE(tap.at("fair").asBool());
    EXPECT_LT(tap.at("to").asNumber() - tap.at("from").asNumber(), 0.6);
    EXPECT_NE(result.at("script").asString().find("unfair"), std::string::npos);
    EXPECT_NE(levelEnd(simReport("solve_early", withTapAt("switch", tap.at("time").asNumber() + 0.3),
                                 assetsOption())),
              2);
}

TEST(Solver, TheOrderOfTwoTrainsAtOneSwitchLeavesOneRunAndATapBetweenThem) {
    const fw::Json result = solveJson("solve_order", " --max-taps 2 --jobs 8" + assetsOption());
    ASSERT_EQ(result.at("par").asInt(), 1);
    // Thrown before the start the leading blue train takes the curve: the tap is in play, and every
    // winning tap gives the same run (blue straight on, red round the curve).
    const fw::Json& tap = result.at("taps").asArray().at(0);
    EXPECT_FALSE(tap.at("before_start").asBool());
    EXPECT_EQ(result.at("schedules").asInt(), 1);
    EXPECT_TRUE(tap.at("fair").asBool());
    // The window's ends are where the game says: inside it wins, a little outside it does not.
    const double from = tap.at("from").asNumber(), to = tap.at("to").asNumber();
    EXPECT_GT(to - from, 0.6);
    EXPECT_EQ(levelEnd(simReport("solve_order", withTapAt("switch", (from + to) / 2), assetsOption())), 2);
    EXPECT_NE(levelEnd(simReport("solve_order", withTapAt("switch", from - 0.2), assetsOption())), 2);
    EXPECT_NE(levelEnd(simReport("solve_order", withTapAt("switch", to + 0.2), assetsOption())), 2);
}

TEST(Solver, ALightThatMustBeTimedWinsOnlyInsideItsWindowWithTheTapInTheMiddle) {
    const fw::Json result = solveJson("solve_timed_light", " --max-taps 2 --jobs 8" + assetsOption());
    ASSERT_EQ(result.at("par").asInt(), 1);
    const fw::Json& tap = result.at("taps").asArray().at(0);
    ASSERT_FALSE(tap.at("before_start").asBool()) << "before the start the hold is over too soon";
    const double from = tap.at("from").asNumber(), to = tap.at("to").asNumber();
    const double at = tap.at("time").asNumber();
    // The solver's earliest tap in play is 0.4 s after its hold at 1.2 s.
    EXPECT_GT(from, 1.2 + 0.4 + 0.2)
        << "a tap right at the start is too soon: the window closes on both sides";
    EXPECT_NEAR(at, (from + to) / 2, 1.0 / 30 + 1e-9);
    EXPECT_TRUE(tap.at("fair").asBool());
    for (auto [time, wins] :
         {std::pair{from, true}, std::pair{to, true}, std::pair{from - 0.3, false},
          std::pair{to + 0.3, false}, std::pair{at - 0.3, true}, std::pair{at + 0.3, true}}) {
        SCOPED_TRACE(time);
        EXPECT_EQ(levelEnd(simReport("solve_timed_light", withTapAt("light", time), assetsOption())) == 2,
                  wins);
    }
}

TEST(Solver, ALevelWithNoSolutionIsReportedAsSuchWithExitStatusOne) {
    const Outcome text = ferrowick("solve solve_none --max-taps 2 --jobs 8" + assetsOption());
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.out.find("solve_none: no solution within 2 taps"), std::string::npos) << text.out;
    int status = -1;
    const fw::Json result = solveJson("solve_none", " --max-taps 2 --jobs 8" + assetsOption(), &status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(result.at("par").isNull());
    EXPECT_EQ(result.at("schedules").asInt(), 0);
    EXPECT_TRUE(result.at("coverage").at("exhausted").asBool());
    EXPECT_GT(result.at("coverage").at("runs").asInt(), 1) << "it tried taps before giving up";
}

TEST(Solver, OneWorkerAndFourFindTheSameAnswer) {
    for (const char* scene : {"solve_switch", "solve_order"}) {
        SCOPED_TRACE(scene);
        const fw::Json one = solveJson(scene, " --max-taps 2 --jobs 1" + assetsOption());
        const fw::Json four = solveJson(scene, " --max-taps 2 --jobs 4" + assetsOption());
        EXPECT_EQ(one.at("par").asInt(), four.at("par").asInt());
        EXPECT_EQ(one.at("schedules").asInt(), four.at("schedules").asInt());
        EXPECT_EQ(one.at("script").asString(), four.at("script").asString());
    }
}

TEST(Solver, WriteStoresTheScheduleAndTheParBesideTheLevelsSource) {
    const fs::path levels = fixtureAssets() / "levels";
    fs::create_directories(levels);
    // One level with a source file, one without: the digest is of the source, else of the scene.
    std::ofstream(levels / "solve_switch.level") << "a level source\n";
    const Outcome o = ferrowick("solve solve_switch solve_order --write --jobs 8" + assetsOption());
    ASSERT_EQ(o.status, 0) << o.err;
    for (auto [scene, hashed] :
         {std::pair{"solve_switch", levels / "solve_switch.level"},
          std::pair{"solve_order", fixtureAssets() / "scenes" / "solve_order.scene"}}) {
        SCOPED_TRACE(scene);
        const std::string script = readFile(levels / (std::string(scene) + ".solution"));
        EXPECT_EQ(script.rfind("# Written by ferrowick solve", 0), 0u) << script;
        EXPECT_NE(script.find("# tap 1 ("), std::string::npos) << "each tap's window is named";
        EXPECT_EQ(levelEnd(simReport(scene, script, assetsOption())), 2);

        const fw::Json par = fw::Json::parseFile((levels / (std::string(scene) + ".par")).string());
        EXPECT_EQ(par.at("par").asInt(), 1);
        EXPECT_GE(par.at("schedules").asInt(), 1);
        EXPECT_EQ(par.at("max_taps").asInt(), 4);
        EXPECT_TRUE(par.at("coverage").at("exhausted").asBool());
        EXPECT_GT(par.at("seconds").asNumber(), 0);
        const Outcome sum = run("sha256sum " + hashed.string());
        EXPECT_EQ(par.at("level_sha256").asString(), sum.out.substr(0, 64));
    }
}

TEST(Solver, BadInputExitsWithStatusTwo) {
    for (const char* args :
         {"solve no_such_level --jobs 2", "solve demo --jobs 2", "solve", "solve level_demo1 --jobs 0",
          "solve level_demo1 --max-taps x", "sim level_demo1 --jobs 2"}) {
        SCOPED_TRACE(args);
        const Outcome o = ferrowick(args);
        EXPECT_EQ(o.status, 2) << o.out << o.err;
        EXPECT_FALSE(o.err.empty());
    }
}

}  // namespace

// A run pinned to some cores (taskset, a container's limit) starts as many workers as it has
// cores, not as many as the machine has: the check's summary line says how many it ran.
TEST(SolverWorkers, AskedForNoNumberTheyRunOnePerCoreTheProcessMayUse) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    std::vector<int> cores;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &all)) cores.push_back(c);
    for (std::size_t n = 1; n <= std::min<std::size_t>(2, cores.size()); ++n) {
        cpu_set_t some;
        CPU_ZERO(&some);
        for (std::size_t i = 0; i < n; ++i) CPU_SET(cores[i], &some);
        ASSERT_EQ(sched_setaffinity(0, sizeof(some), &some), 0);  // the program started next inherits it
        const Outcome check = ferrowick("check-levels level_industrial_01");
        EXPECT_EQ(check.status, 0) << check.err;
        EXPECT_NE(check.out.find(", " + std::to_string(n) + " jobs,"), std::string::npos) << check.out;
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
}
