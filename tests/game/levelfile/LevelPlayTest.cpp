// Compiled levels played by the real game, headless: the pieces of the level format do in play what
// the hand-written demo levels of each piece did (the same win and lose scripts give the same ends),
// and every switch, turned every way, sends a train down the branch its layout says.
#include "CompiledLevels.hpp"

#include "../ScratchFolder.hpp"

#include <gtest/gtest.h>

namespace {

TEST(LevelPlayTest, EveryPieceOfTheFormatPlaysAsItsHandWrittenLevelDid) {
    const std::filesystem::path fixtures = std::filesystem::path(FERROWICK_TEST_DIR) / "fixtures";
    const std::filesystem::path scripts = std::filesystem::path(FERROWICK_TEST_DIR) / "../pieces/fixtures";
    const char* names[] = {"station", "bank", "rocks", "speedup", "barrier", "portals", "lights"};
    std::vector<std::pair<std::string, std::string>> levels;
    for (const char* name : names)
        levels.push_back({name, readFile(fixtures / (std::string(name) + ".level"))});
    CompiledLevels compiled(scratchFolder("levels"), levels);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string script = "level_" + std::string(name);
        EXPECT_EQ(compiled.play(name, readFile(scripts / (script + "_win.script"))).first, 2);
        EXPECT_EQ(compiled.play(name, readFile(scripts / (script + "_lose.script"))).first, 1);
    }
}

// Switch TYPE entered going HEADING at cell 10,10: its branches end at a red destination and a dead
// end. The red train comes from five cells back. Types 1 and 2 start on the straight branch, type 3
// on its first curve, which turns right.
std::string switchLevel(int type, int heading) {
    const int dx[] = {1, 0, -1, 0}, dz[] = {0, 1, 0, -1};
    const int h = heading / 90, r = (h + 3) % 4, l = (h + 1) % 4;
    auto cell = [](int x, int z) { return std::to_string(x) + "," + std::to_string(z); };
    const int tx = 10, tz = 10;
    std::string text =
        "straight " + cell(tx - 5 * dx[h], tz - 5 * dz[h]) + " " + std::to_string(heading) + " x5\n";
    text += "switch" + std::to_string(type) + " sw " + cell(tx, tz) + " " + std::to_string(heading) + "\n";
    // The curve of types 1 and 3 turns right, of type 2 left; it leaves the block from the cell
    // ahead and beside the shared end, into the next cell on that side.
    const int side = type == 2 ? l : r;
    const int cx = tx + dx[h] + 2 * dx[side], cz = tz + dz[h] + 2 * dz[side];
    const std::string curveEnd = cell(cx, cz) + " " + std::to_string(side * 90);
    std::string other;
    if (type == 3)  // the second curve turns left
        other = cell(tx + dx[h] + 2 * dx[l], tz + dz[h] + 2 * dz[l]) + " " + std::to_string(l * 90);
    else
        other = cell(tx + 2 * dx[h], tz + 2 * dz[h]) + " " + std::to_string(heading);
    text += "destination " + curveEnd + " red x2\n";
    text += "deadend " + other + " x2\n";
    text += "train red " + cell(tx - 3 * dx[h], tz - 3 * dz[h]) + " " + std::to_string(heading) + "\n";
    return text;
}

TEST(LevelPlayTest, EverySwitchTurnedEveryWaySendsTheTrainDownItsBranches) {
    std::vector<std::pair<std::string, std::string>> levels;
    for (int type = 1; type <= 3; ++type)
        for (int heading = 0; heading < 360; heading += 90)
            levels.push_back({"switch" + std::to_string(type) + "_" + std::to_string(heading),
                              switchLevel(type, heading)});
    CompiledLevels compiled(scratchFolder("levels"), levels);
    // Held in the screen's corner, away from every piece; the tap comes before the start.
    const std::string hold = "0.5 down 2 2\n0.8 up 2 2\n", tap = "0.2 tap sw\n" + hold;
    for (const auto& [scene, text] : levels) {
        SCOPED_TRACE(scene + "\n" + text);
        const bool curveFirst = scene[6] == '3';
        EXPECT_EQ(compiled.play(scene, hold), std::make_pair(curveFirst ? 2 : 1, 0));
        EXPECT_EQ(compiled.play(scene, tap), std::make_pair(curveFirst ? 1 : 2, 1));
    }
}

// A train coming off a curve straight onto a crossing runs on over the crossing's track that
// carries on from the curve, whichever way the curve is laid and turns: curve TURN entered at 10,10
// going HEADING, the crossing on the cell it leaves into, then a straight and a red end.
std::string curveIntoCrossing(int heading, bool right) {
    const int dx[] = {1, 0, -1, 0}, dz[] = {0, 1, 0, -1};
    const int h = heading / 90, side = right ? (h + 3) % 4 : (h + 1) % 4;
    auto cell = [](int x, int z) { return std::to_string(x) + "," + std::to_string(z); };
    const int tx = 10, tz = 10;
    // Off the curve from the cell ahead and beside its first, into the next cell on that side.
    const int ox = tx + dx[h] + 2 * dx[side], oz = tz + dz[h] + 2 * dz[side];
    std::string text =
        "straight " + cell(tx - 5 * dx[h], tz - 5 * dz[h]) + " " + std::to_string(heading) + " x5\n";
    text += "curve " + cell(tx, tz) + " " + std::to_string(heading) + (right ? " right\n" : " left\n");
    text += "crossing " + cell(ox, oz) + "\n";
    text += "straight " + cell(ox + dx[side], oz + dz[side]) + " " + std::to_string(side * 90) + " x2\n";
    text += "destination " + cell(ox + 3 * dx[side], oz + 3 * dz[side]) + " " + std::to_string(side * 90) +
            " red x2\n";
    text += "train red " + cell(tx - 3 * dx[h], tz - 3 * dz[h]) + " " + std::to_string(heading) + "\n";
    return text;
}

TEST(LevelPlayTest, ATrainComesOffACurveStraightOverACrossing) {
    std::vector<std::pair<std::string, std::string>> levels;
    for (int heading = 0; heading < 360; heading += 90)
        for (const bool right : {false, true})
            levels.push_back({"curve_" + std::to_string(heading) + (right ? "_right" : "_left"),
                              curveIntoCrossing(heading, right)});
    CompiledLevels compiled(scratchFolder("levels"), levels);
    for (const auto& [scene, text] : levels) {
        SCOPED_TRACE(scene + "\n" + text);
        EXPECT_EQ(compiled.play(scene, "0.5 down 2 2\n0.8 up 2 2\n"), std::make_pair(2, 0));
    }
}

}  // namespace

namespace {

// The worked example of docs/levels.md compiles, and its stored solution wins it as the text says.
TEST(LevelPlayTest, TheWorkedExampleOfTheDocsIsALevelThatWins) {
    const std::string doc = readFile(std::filesystem::path(FERROWICK_ASSET_DIR) / "../docs/levels.md");
    const std::size_t from = doc.find("# Level 3: the switch.");
    ASSERT_NE(from, std::string::npos);
    const std::string example = doc.substr(from, doc.find("```", from) - from);
    CompiledLevels compiled(scratchFolder("levels"), {{"example", example}});
    EXPECT_EQ(compiled.play("example", "0.5 down 2 2\n0.8 up 2 2\n1.5 tap sw\n"), std::make_pair(2, 1));
    EXPECT_EQ(compiled.play("example", "0.5 down 2 2\n0.8 up 2 2\n").first, 1);
}

}  // namespace
