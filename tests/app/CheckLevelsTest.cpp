// `ferrowick check-levels` through the program, on the fixture levels of fixtures/check_levels: a
// good level passes, and each other level, which differs from it by one thing, fails the one rule
// that thing breaks.

#include "engine/core/Json.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class CheckLevels : public ::testing::Test {
protected:
    // An asset folder of the game's templates, locales and pictures with the fixture levels' scenes
    // and build list; their stored files are copied, so that a test may change them.
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("check-levels-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        assets_ = dir_ / "assets";
        fs::create_directories(assets_);
        const fs::path game(FERROWICK_ASSET_DIR),
            fixtures = fs::path(FERROWICK_TEST_DIR) / "fixtures" / "check_levels";
        for (const char* entry : {"prefabs", "locales", "pictures", "settings.json"})
            fs::create_symlink(game / entry, assets_ / entry);
        for (const char* entry : {"scenes", "build.json"})
            fs::create_symlink(fixtures / entry, assets_ / entry);
        fs::copy(fixtures / "levels", assets_ / "levels", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir_); }

    Outcome ferrowick(const std::string& args) const {
        const std::string base = (dir_ / "run").string();
        const std::string command = std::string(FERROWICK_BINARY) + " " + args + " --assets " +
                                    assets_.string() + " >" + base + ".out 2>" + base + ".err";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(base + ".out"), slurp(base + ".err")};
    }

    // The report's line for one level.
    static std::string lineOf(const std::string& out, const std::string& scene) {
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("PASS " + scene + " ", 0) == 0 || line.rfind("FAIL " + scene + ":", 0) == 0)
                return line;
        return "";
    }

    // The rules a level's line says it broke.
    static std::vector<int> rulesIn(const std::string& line) {
        std::vector<int> rules;
        for (std::size_t at = line.find("rule "); at != std::string::npos; at = line.find("rule ", at + 1)) {
            if (at + 8 > line.size() || line[at + 5] < '1' || line[at + 5] > '7' ||
                line.compare(at + 6, 2, " (") != 0)
                continue;
            const int r = line[at + 5] - '0';
            if (rules.empty() || rules.back() != r) rules.push_back(r);
        }
        return rules;
    }

    fs::path dir_, assets_;
};

TEST_F(CheckLevels, TheGoodLevelPassesAndEachFixtureFailsItsOwnRule) {
    const Outcome good = ferrowick("check-levels good");
    EXPECT_EQ(good.status, 0) << good.out << good.err;
    // The solution, waiting at 4:3, the tap 0.3 s either way, and the tap (in the first 1.5 s after
    // the start) made before the start.
    EXPECT_EQ(lineOf(good.out, "good"), "PASS good (5 runs)");
    EXPECT_NE(good.out.find("check-levels: 1 levels, 1 passed, 0 failed (5 runs"), std::string::npos)
        << good.out;

    // Won by waiting, and marked so: minClicks 0 and a solution that only holds (its solution and
    // the waiting run are all there is).
    const Outcome waiting = ferrowick("check-levels waiting_lesson");
    EXPECT_EQ(waiting.status, 0) << waiting.out;
    EXPECT_EQ(lineOf(waiting.out, "waiting_lesson"), "PASS waiting_lesson (2 runs)");

    struct Case {
        std::string scene;
        int rule;
        std::string says;
    };
    for (const Case& c : {
             Case{"lost_solution", 2, "the stored solution lost (WRONG_DESTINATION) with 0 stars"},
             Case{"par_differs", 3, "the solver's par is 2, minClicks is 1"},
             Case{"stale_par", 3,
                  "stale_par.scene changed since its par was stored: re-run ferrowick solve --write "
                  "stale_par"},
             Case{"wins_by_waiting", 4, "holding the screen and doing nothing wins"},
             Case{"destination_off_screen", 6, "at 1280x720: destination straight_4 shows at"},
             Case{"under_ready_panel", 6, "at 1280x720: switch corner_switch at"},
             // The bottom box of the design, (0, 0.8 H, W, 0.2 H), with the train under it.
             Case{"under_tutorial_box", 6,
                  "lies under the tutorial box: Textures/tutorial_bg at 0,576 1280x144"},
         }) {
        SCOPED_TRACE(c.scene);
        const Outcome run = ferrowick("check-levels " + c.scene);
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        const std::string line = lineOf(run.out, c.scene);
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        EXPECT_EQ(rulesIn(line), std::vector<int>{c.rule}) << line;
        EXPECT_NE(run.out.find("check-levels: 1 levels, 0 passed, 1 failed"), std::string::npos) << run.out;
    }
    // The piece under the ready panel is the lone switch, under its box in the top-left corner.
    const std::string under = lineOf(ferrowick("check-levels under_ready_panel").out, "under_ready_panel");
    const std::size_t at = under.find("at 1280x720: switch corner_switch at ");
    ASSERT_NE(at, std::string::npos) << under;
    ASSERT_NE(under.find(" lies under", at), std::string::npos) << under;
    EXPECT_EQ(under.find(" lies under the ready panel: Textures/ready_bg at ", at),
              under.find(" lies under", at))
        << under;
}

TEST_F(CheckLevels, ALevelWithoutItsStoredFilesFailsTheirRules) {
    fs::remove(assets_ / "levels" / "good.solution");
    fs::remove(assets_ / "levels" / "good.par");
    const Outcome run = ferrowick("check-levels good");
    EXPECT_EQ(run.status, 1);
    const std::string line = lineOf(run.out, "good");
    EXPECT_EQ(rulesIn(line), (std::vector<int>{2, 3})) << line;
    EXPECT_NE(line.find("no stored solution"), std::string::npos) << line;
    EXPECT_NE(line.find("run ferrowick solve --write good"), std::string::npos) << line;
}

// A tap that wins on its frame but not 0.3 s later: the last moment the switch can still be thrown
// for the train to go home, found by playing the level with the tap on every frame in turn.
TEST_F(CheckLevels, ATapOnTheLastFrameThatWinsFailsFairTiming) {
    const fs::path script = dir_ / "tap.script";
    const auto wins = [&](double at) {
        std::ofstream(script) << "0.5 hold 0.1\n" << at << " tap switch\n";
        const Outcome run = ferrowick("sim late_tap --seconds 20 --script " + script.string());
        if (run.status != 0) return false;  // the train is over the switch: no tap there
        return fw::Json::parse(run.out, "report").at("level").at("end").asInt() == 2;
    };
    // The tap on the level's good solution wins and one late in the run does not: between them, the
    // last frame that wins (taps from the start on win, up to the moment the train reaches the switch).
    int won = 30, lost = 150;
    ASSERT_TRUE(wins(won / 30.0));
    ASSERT_FALSE(wins(lost / 30.0));
    while (lost - won > 1) {
        const int middle = (won + lost) / 2;
        (wins(middle / 30.0) ? won : lost) = middle;
    }
    const double last = won / 30.0;
    ASSERT_GT(last, 0) << "some tap wins";
    ASSERT_TRUE(wins(last - 0.3)) << "earlier still wins: only the later tap is at fault";
    ASSERT_FALSE(wins(last + 0.3));

    std::ofstream(assets_ / "levels" / "late_tap.solution") << "0.5 hold 0.1\n" << last << " tap switch\n";
    const Outcome run = ferrowick("check-levels late_tap");
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    const std::string line = lineOf(run.out, "late_tap");
    EXPECT_EQ(rulesIn(line), std::vector<int>{5}) << line;
    EXPECT_NE(line.find("tap 1 (switch at "), std::string::npos) << line;
    // Lost, or not even possible: the train is over the switch by then.
    EXPECT_NE(line.find("played 0.30 s later: "), std::string::npos) << line;
    EXPECT_EQ(line.find("earlier"), std::string::npos) << line;
}

// Half a second into play the light is still far from the train, and 0.3 s either way still wins;
// but a player who taps it at once starts the level with that press, and the light's tap area
// takes no tap in the first tenth of a second: the trains meet. Two seconds in, it is fair.
TEST_F(CheckLevels, ATapInTheFirstSecondsMustAlsoWinAsThePressThatStartsTheLevel) {
    const Outcome early = ferrowick("check-levels early_light");
    EXPECT_EQ(early.status, 1) << early.out << early.err;
    const std::string line = lineOf(early.out, "early_light");
    EXPECT_EQ(rulesIn(line), std::vector<int>{5}) << line;
    EXPECT_NE(
        line.find("tap 1 (light at 1.00 s) falls in the first 1.50 s after the start, and made to start the "
                  "level: lost (CRASHED_TRAINS)"),
        std::string::npos)
        << line;
    EXPECT_EQ(line.find("earlier"), std::string::npos) << line;
    EXPECT_EQ(line.find("later"), std::string::npos) << line;

    std::ofstream(assets_ / "levels" / "early_light.solution") << "0.5 hold 0.3\n2.0 tap light\n";
    const Outcome later = ferrowick("check-levels early_light");
    EXPECT_EQ(later.status, 0) << later.out;
    EXPECT_EQ(lineOf(later.out, "early_light"), "PASS early_light (4 runs)");
}

TEST_F(CheckLevels, LevelsOfTheSameLayoutFailAfterTheFirstAndAnotherLayoutPasses) {
    // One copy stands two cells east and one north of the good level, another is turned a quarter;
    // both play as the good one does. The last has one straight more.
    const Outcome run = ferrowick("check-levels good shifted_copy turned_copy longer_branch --jobs 2");
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_EQ(lineOf(run.out, "good"), "PASS good (5 runs)");
    EXPECT_EQ(lineOf(run.out, "shifted_copy"),
              "FAIL shifted_copy: rule 7 (distinct layout): the same layout as good");
    EXPECT_EQ(lineOf(run.out, "turned_copy"),
              "FAIL turned_copy: rule 7 (distinct layout): the same layout as good");
    EXPECT_EQ(lineOf(run.out, "longer_branch"), "PASS longer_branch (5 runs)");
    EXPECT_NE(run.out.find("check-levels: 4 levels, 2 passed, 2 failed (20 runs, 2 jobs, "),
              std::string::npos)
        << run.out;
}

TEST_F(CheckLevels, TheReportIsTheSameWhateverTheNumberOfWorkers) {
    const std::string levels =
        "check-levels good lost_solution wins_by_waiting under_ready_panel longer_branch";
    const auto lines = [](const std::string& out) { return out.substr(0, out.find("check-levels: ")); };
    const Outcome one = ferrowick(levels + " --jobs 1"), many = ferrowick(levels + " --jobs 6");
    EXPECT_EQ(one.status, 1);
    EXPECT_EQ(lines(one.out), lines(many.out));
    EXPECT_NE(one.out.find("check-levels: 5 levels, 2 passed, 3 failed"), std::string::npos) << one.out;
}

TEST_F(CheckLevels, BadInputStopsWithStatusTwoAndAnEmptyCatalogueHasNothingToCheck) {
    struct Case {
        std::string args, says;
    };
    for (const Case& c : {Case{"check-levels good nowhere", "no scene 'nowhere' in the build list"},
                          Case{"check-levels good --jobs 0", "--jobs expects 1 to 256"},
                          Case{"check-levels --world 7", "--world expects 0 to 6"},
                          Case{"check-levels good --world 0", "levels or --world, not both"}}) {
        const Outcome run = ferrowick(c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.args;
    }
    // None of the fixture levels is a scene of the catalogue.
    const Outcome none = ferrowick("check-levels");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "check-levels: no levels to check\n");
}

}  // namespace
