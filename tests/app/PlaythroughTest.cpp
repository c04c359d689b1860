// The playthrough goes the player's way, from an empty save through the menus and stories, and
// stops with a clear word where the way is blocked.

#include "RunFerrowick.hpp"

#include "../game/ScratchFolder.hpp"
#include "app/GameRuntime.hpp"
#include "game/progress/LevelSelection.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> scenesOf(const std::string& out) {
    std::vector<std::string> scenes;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("scene ", 0) == 0) scenes.push_back(line.substr(6));
    return scenes;
}

// A copy of the stored solutions, to spoil one of them.
std::filesystem::path solutionsCopy(const std::string& prefix) {
    const std::filesystem::path folder = scratchFolder(prefix);
    for (const auto& entry : std::filesystem::directory_iterator(GameRuntime::defaultAssets() / "levels"))
        if (entry.path().extension() == ".solution")
            std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    return folder;
}

}  // namespace

// World 1 opens from an empty save once world 0's last level is won, through world 0's closing
// story, the carousel and world 1's opening story, and its first level is played.
TEST(Playthrough, FromAnEmptySaveThroughWorldZeroIntoWorldOne) {
    const Outcome run = ferrowick("playthrough --until 1:1 --follow");
    ASSERT_EQ(run.status, 0) << run.err;

    const std::vector<std::string> scenes = scenesOf(run.out);
    const std::vector<std::string> way = {"intro_level",  // the menu, from the splash
                                          "level_industrial_intro",
                                          LevelSelection::sceneName(0, 1),  // world 0 opens with its story
                                          LevelSelection::sceneName(0, 24),
                                          "level_industrial_final",  // its last level, its ending
                                          "intro_level",             // the carousel
                                          "level_farwest_intro",
                                          "level_farwest_01"};  // world 1's story and level 1
    auto at = scenes.begin();
    for (const std::string& scene : way) {
        at = std::find(at, scenes.end(), scene);
        ASSERT_NE(at, scenes.end()) << "the way never reached " << scene << " in order";
    }
    EXPECT_EQ(scenes.back(), "level_farwest_01");
    // Every level of world 0 once, in catalogue order: 24 level scenes between the story and the end.
    const auto first = std::find(scenes.begin(), scenes.end(), LevelSelection::sceneName(0, 1));
    for (int p = 1; p <= 24; ++p)
        EXPECT_EQ(*(first + p - 1), LevelSelection::sceneName(0, p)) << "position " << p;

    // Each stored solution wins with `minClicks` taps: three stars a level, as the save keeps them.
    EXPECT_NE(run.out.find("world 0: 24 levels, 72 stars"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("world 1: 1 level, 3 stars"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("won world 1 level 1 after 25 levels and 75 stars"), std::string::npos) << run.out;
}

TEST(Playthrough, StopsWhereTheWayIsBlocked) {
    struct Case {
        const char* name;
        std::string spoil;  // the new text of level_industrial_04's solution; "" removes it
        int status;
        std::string said;
    };
    const std::vector<Case> cases = {
        // Position 3 wants its switch thrown; held without the tap, the train runs the wrong way.
        {"a solution that loses", "1.2 hold 0.3\n", 1,
         "on the way to world 0 level 3 (level_industrial_04): its stored solution lost"},
        {"a solution that never starts the level", "# nothing\n", 1,
         "on the way to world 0 level 3 (level_industrial_04): not won after 120 s"},
        {"no solution", "", 2, "world 0 level 3 (level_industrial_04): no stored solution to play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path solutions = solutionsCopy("playthrough-solutions");
        if (c.spoil.empty())
            std::filesystem::remove(solutions / "level_industrial_04.solution");
        else
            std::ofstream(solutions / "level_industrial_04.solution", std::ios::trunc) << c.spoil;
        const Outcome run = ferrowick("playthrough --solutions " + solutions.string());
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // What was won before it still counts.
        EXPECT_NE(run.out.find("world 0: 2 levels, 6 stars"), std::string::npos) << run.out;
    }
}

// While the catalogue is being filled, the run plays every level up to the first one the build
// lacks, and stops there as at a goal.
TEST(Playthrough, UntilMissingPlaysEveryLevelBeforeTheFirstTheBuildLacks) {
    const Outcome scenes = ferrowick("scenes");
    ASSERT_EQ(scenes.status, 0);
    std::vector<std::string> built;
    std::istringstream lines(scenes.out);
    for (std::string line; std::getline(lines, line);) built.push_back(line);
    const auto inBuild = [&](const std::string& s) {
        return std::find(built.begin(), built.end(), s) != built.end();
    };
    int before = 0;
    std::string firstMissing;
    for (int w = 0; w < LevelSelection::worldCount && firstMissing.empty(); ++w)
        for (int p = 1; p <= LevelSelection::positionCount && firstMissing.empty(); ++p) {
            if (inBuild(LevelSelection::sceneName(w, p)))
                ++before;
            else
                firstMissing = LevelSelection::sceneName(w, p);
        }

    const Outcome run = ferrowick("playthrough --until-missing");
    ASSERT_EQ(run.status, 0) << run.err;
    if (firstMissing.empty()) {
        EXPECT_NE(run.out.find("reached the credits after 168 levels"), std::string::npos) << run.out;
    } else {
        EXPECT_NE(run.out.find("(" + firstMissing + "), the first level this build lacks, after " +
                               std::to_string(before) + " level"),
                  std::string::npos)
            << run.out;
    }
}

TEST(Playthrough, UntilTakesAWorldAndAPositionOfTheCatalogue) {
    for (const char* bad : {"--until 7:1", "--until 0:25", "--until 0:0", "--until 1", "--until a:b",
                            "--until 1:1 --until-missing"}) {
        const Outcome run = ferrowick(std::string("playthrough ") + bad);
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_NE(run.err.find("--until"), std::string::npos) << bad << ": " << run.err;
    }
}
