// The maker driven like a window, through `ferrowick sim` and a script of pointer input: the track
// tool chosen, a run dragged, the map saved from the settings panel, and the saved map exported.

#include "engine/core/Engine.hpp"
#include "engine/core/Json.hpp"
#include "engine/render/Camera.hpp"
#include "game/maker/Map.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The process id keeps test processes running side by side apart; within one process the same name
// gives the same path, so each test uses names of its own.
std::string temporary(const std::string& name) {
    return ::testing::TempDir() + "ferrowick-maker-sim-" + std::to_string(getpid()) + "-" + name;
}

// Goes through the shell with `args` unquoted, so paths in it must hold no spaces or shell
// characters. Both output streams land in `out`, which is why a failed check can print that file
// as its explanation.
int run(const std::string& args, const std::string& out) {
    const int status =
        std::system((std::string(FERROWICK_BINARY) + " " + args + " >" + out + " 2>&1").c_str());
    // -1 stands for an abnormal end and matches neither of the exit codes the tests expect, 0 and
    // 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that can't be opened reads as an empty string, not as an error.
std::string slurp(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(MakerSim, ARunDrawnWithThePointerIsSavedAndExported) {
    // Where the maker's camera (as the scene places it) shows tiles (8, 9) and (12, 9) on a
    // 1280 x 720 screen.
    fw::Engine engine;
    // This engine runs no frame and is not the one under test; it only lends its camera for the
    // projection.
    fw::GameObject& cameraObject = engine.createObject("Main Camera");
    cameraObject.setPosition({202.5f, 300, -10});
    cameraObject.setEulerAngles({55, 0, 0});
    fw::Camera& camera = cameraObject.addComponent<fw::Camera>();
    camera.fieldOfView = 50;
    // The size here must equal the `--screen` argument below, or the drag would land on other
    // tiles.
    const auto at = [&](int x, int z) {
        const fw::Vec3 p = camera.worldToScreen(Map::getTiledCoordinates(x, 0, z), 1280, 720);
        return std::to_string(p.x) + " " + std::to_string(p.y);
    };
    const std::string script = temporary("draw.script");
    // The temporary stream closes at the end of the statement, so the script is on disk before the
    // program starts. Its last event, at 1.7, falls within the 2 seconds simulated.
    std::ofstream(script) << "# the Tracks button, a drag from (8, 9) to (12, 9), Settings, Save\n"
                          << "0.2 down 80 42\n0.3 up 80 42\n"
                          << "0.6 down " << at(8, 9) << "\n0.7 move " << at(10, 9) << "\n0.8 move "
                          << at(12, 9) << "\n0.9 up " << at(12, 9) << "\n"
                          << "1.2 down 342 42\n1.3 up 342 42\n1.6 down 82 215\n1.7 up 82 215\n";
    const std::string dataDir = temporary("data"), report = temporary("report.json");
    std::filesystem::remove_all(dataDir);
    ASSERT_EQ(
        run("sim maker --seconds 2 --screen 1280x720 --data-dir " + dataDir + " --script " + script, report),
        0)
        << slurp(report);
    const std::string out = slurp(report);
    // The log holds the map with its line breaks escaped, so the search is for a backslash and an
    // n between cells. The three middle tiles share 0101, while the two ends differ: 0100 at x 8
    // and 0001 at x 12.
    EXPECT_NE(
        out.find("8,9,Track,0,trackObject,0=0100\\n9,9,Track,0,trackObject,0=0101\\n10,9,Track,0,"
                 "trackObject,0=0101\\n11,9,Track,0,trackObject,0=0101\\n12,9,Track,0,trackObject,0=0001"),
        std::string::npos)
        << "the saved map in the log: " << out;

    const std::string scene = temporary("drawn.scene"), notes = temporary("notes");
    ASSERT_EQ(run("maker export " + scene + " --data-dir " + dataDir, notes), 0) << slurp(notes);
    const fw::Json level = fw::Json::parse(slurp(scene), scene);
    int straights = 0;
    for (const fw::Json& object : level.at("objects").asArray())
        if (object.find("prefab") && object.at("prefab").asString() == "Railway_1x1") ++straights;
    // Each of the three middle tiles counts for three pieces, so the five drawn tiles come to 2 +
    // 9 + 1 = 12.
    EXPECT_EQ(straights, 2 + 3 * 3 + 1)
        << "two ends and three straights of three cells, the last cell the destination";
    std::filesystem::remove_all(dataDir);
    std::filesystem::remove(script);
    std::filesystem::remove(scene);
}

TEST(MakerSim, AnExportOfADamagedStoreLeavesEveryFileAsItWas) {
    const std::string dataDir = temporary("damaged");
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    const std::string store = dataDir + "/preferences.sqlite";
    // SQLite files begin with a fixed header, which this text lacks.
    std::ofstream(store, std::ios::binary) << "this is no database";
    const std::string scene = temporary("damaged.scene"), notes = temporary("damaged-notes");
    EXPECT_EQ(run("maker export " + scene + " --data-dir " + dataDir, notes), 2);
    const std::string said = slurp(notes);
    EXPECT_NE(said.find("is damaged"), std::string::npos) << said;
    // Counts over both streams together, so the whole output must be a single line.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(slurp(store), "this is no database") << "moved aside or rewritten";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        names.push_back(entry.path().filename());
    // Comparing the full listing also catches a backup or journal left beside the store; with one
    // name expected, the unspecified directory order doesn't matter.
    EXPECT_EQ(names, std::vector<std::string>{"preferences.sqlite"});
    EXPECT_FALSE(std::filesystem::exists(scene));
    std::filesystem::remove_all(dataDir);
    std::filesystem::remove(notes);
}
