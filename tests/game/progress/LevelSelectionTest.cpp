/*
 * Checks which levels are open, how stars are counted and which scene a position loads, over 7
 * worlds of 24 positions. Progress is read from the store under keys such as LevelComplete_0_1,
 * whose last number is 1-based, whereas the level argument of the unlock and completion calls is
 * 0-based. Most progress is written straight to the store, and one check goes through the
 * preference table to show that its decimal text is read as well. The catalogue is compared with a
 * second copy written out here, so an accidental change to either shows up.
 */
#include "game/progress/LevelSelection.hpp"

#include <array>
#include <cstdio>
#include <map>

#include "ProgressFixture.hpp"

namespace {

class LevelSelectionTest : public ProgressFixture {
protected:
    // Wipes the store first, so a case sees the keys it lists and nothing from the case before it.
    void setProgress(const std::map<std::string, int>& progress) {
        store->deleteAll();
        for (const auto& [key, value] : progress) store->setInt(key, value);
    }
};

TEST_F(LevelSelectionTest, UnlockRules) {
    // A completed level earns its stored value minus one: 3 + 3 + 3 + 2 + 0 = 11, one short of the
    // 12 that position 6 needs. The 1 at position 5 earns no star but marks it complete, so only
    // the stars hold position 6 back.
    const std::map<std::string, int> elevenStars = {{"LevelComplete_0_1", 4},
                                                    {"LevelComplete_0_2", 4},
                                                    {"LevelComplete_0_3", 4},
                                                    {"LevelComplete_0_4", 3},
                                                    {"LevelComplete_0_5", 1}};
    std::map<std::string, int> twelveStars = elevenStars;
    // Going from 3 to 4 adds one star, which makes 12.
    twelveStars["LevelComplete_0_4"] = 4;
    std::map<std::string, int> sixDone = twelveStars;
    // A 1 completes position 6 without adding a star, so position 7 is tried with the total still
    // at 12.
    sixDone["LevelComplete_0_6"] = 1;

    struct Case {
        const char* name;
        std::map<std::string, int> progress;
        int world, level;  // level 0-based
        bool unlocked;
    };
    // The cases sit on both sides of each rule: the position before done or not, 11 or 12 stars,
    // the last level of the previous world (key ending in _24) done or not. The last three lie
    // just outside the ranges, where level 24 would be position 25.
    const Case cases[] = {
        {"world 0 position 1 is always open", {}, 0, 0, true},
        {"position 2 needs position 1", {}, 0, 1, false},
        {"position 2 after position 1", {{"LevelComplete_0_1", 1}}, 0, 1, true},
        {"position 6 with 11 stars", elevenStars, 0, 5, false},
        {"position 6 with 12 stars", twelveStars, 0, 5, true},
        {"position 7 needs position 6 done", twelveStars, 0, 6, false},
        {"position 7 needs no more stars", sixDone, 0, 6, true},
        {"world 1 opens with the last level of world 0", {{"LevelComplete_0_24", 1}}, 1, 0, true},
        {"world 1 stays shut without it", twelveStars, 1, 0, false},
        {"a stored 0 is not complete", {{"LevelComplete_0_24", 0}}, 1, 0, false},
        {"stars of world 1 do not open it",
         {{"LevelComplete_1_1", 4}, {"LevelComplete_1_2", 4}},
         1,
         0,
         false},
        {"world 3 opens with world 2", {{"LevelComplete_2_24", 2}}, 3, 0, true},
        {"world 6 opens with world 5", {{"LevelComplete_5_24", 1}}, 6, 0, true},
        {"world 6 not with world 4", {{"LevelComplete_4_24", 1}}, 6, 0, false},
        {"no world 7", {{"LevelComplete_6_24", 1}}, 7, 0, false},
        {"no position 25", {}, 0, 24, false},
        {"no negative position", {}, 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setProgress(c.progress);
        EXPECT_EQ(LevelSelection::isLevelUnlocked(c.world, c.level), c.unlocked);
    }
}

TEST_F(LevelSelectionTest, CompletionReadsTheOneBasedKey) {
    // The key ending in 0 is a decoy: if the index were used without adding one, level 0 would
    // give 9 instead of 3.
    setProgress({{"LevelComplete_2_0", 9}, {"LevelComplete_2_1", 3}});
    EXPECT_EQ(LevelSelection::isLevelComplete(2, 0), 3);
    EXPECT_EQ(LevelSelection::isLevelComplete(2, 1), 0);
    // The level controller writes through the preference table, which stores decimal text.
    PlayerPrefsCustom::SetInt("LevelComplete_2_2", 4);
    EXPECT_EQ(LevelSelection::isLevelComplete(2, 1), 4);
    // Index 2 is position 3, which opens because position 2 has just been completed through the
    // table.
    EXPECT_TRUE(LevelSelection::isLevelUnlocked(2, 2));
}

TEST_F(LevelSelectionTest, StarsCountOnlyAboveOne) {
    setProgress({{"LevelComplete_0_1", 1},
                 {"LevelComplete_0_2", 4},
                 {"LevelComplete_0_24", 2},
                 {"LevelComplete_0_25", 4},
                 {"LevelComplete_3_5", 3},
                 {"LevelComplete_6_24", 4}});
    // The stored 1, 4 and 2 earn 0 + 3 + 1 = 4 stars.
    EXPECT_EQ(LevelSelection::countEarnedStars(0), 4);  // position 25 is outside the world
    EXPECT_EQ(LevelSelection::countEarnedStars(3), 2);
    EXPECT_EQ(LevelSelection::countEarnedStars(1), 0);
    // World 0 gives 4, world 3 gives 2 and world 6 gives 3, which makes 9.
    EXPECT_EQ(LevelSelection::countTotalEarnedStars(), 9);
}

TEST_F(LevelSelectionTest, SceneNames) {
    struct Case {
        int world, position;
        const char* scene;
    };
    // Positions are 1-based here, and the number in the name comes from the world's row in
    // LevelNumbers, padded to two digits: world 0 has 4 at position 3, hence level_industrial_04.
    for (const Case& c :
         {Case{0, 3, "level_industrial_04"}, Case{1, 20, "level_farwest_20"}, Case{2, 9, "level_modern_09"},
          Case{2, 10, "level_modern_10"}, Case{0, 7, "level_industrial_09"},
          Case{0, 10, "level_industrial_10"}, Case{0, 22, "level_industrial_26"},
          Case{3, 1, "future_level_02"}, Case{6, 24, "new_level_modern_24"}}) {
        EXPECT_EQ(LevelSelection::sceneName(c.world, c.position), c.scene);
    }
    EXPECT_EQ(LevelSelection::introScene(1), "level_farwest_intro");
    EXPECT_EQ(LevelSelection::finalScene(4), "new_level_industrial_final");
    // Worlds run from 0 to 6, so 7 is the first index past the end.
    EXPECT_THROW(LevelSelection::sceneName(7, 1), std::out_of_range);
}

TEST_F(LevelSelectionTest, EveryPositionOfEveryWorldHasTheCataloguesSceneAndStars) {
    // The catalogue's tables as the game's design lists them, written out here on their own.
    std::array<std::array<int, 24>, 7> numbers{};
    for (auto& row : numbers)
        for (int p = 0; p < 24; ++p) row[static_cast<std::size_t>(p)] = p + 1;  // "1 to 24 in order"
    // This row leaves out 3 and 5 and reaches up to 26, so its 24 positions still lead to 24
    // different scenes.
    numbers[0] = {1, 2, 4, 6, 7, 8, 9, 14, 16, 10, 15, 13, 11, 22, 12, 24, 25, 21, 17, 19, 23, 26, 18, 20};
    numbers[1] = {1, 2, 4, 5, 3, 14, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    // Only the first two scenes are swapped, which is why position 1 of world 3 loads
    // future_level_02.
    numbers[3] = {2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    const char* paths[7] = {"level_industrial_", "level_farwest_",        "level_modern_",
                            "future_level_",     "new_level_industrial_", "new_level_farwest_",
                            "new_level_modern_"};
    for (std::size_t w = 0; w < 7; ++w) {
        for (std::size_t p = 0; p < 24; ++p) {
            SCOPED_TRACE(testing::Message() << "world " << w << ", position " << p + 1);
            EXPECT_EQ(LevelSelection::LevelNumbers[w][p], numbers[w][p]);
            char scene[64];
            std::snprintf(scene, sizeof scene, "%s%02d", paths[w], numbers[w][p]);
            EXPECT_EQ(LevelSelection::sceneName(static_cast<int>(w), static_cast<int>(p) + 1), scene);
            // p is 0-based, so 5, 11, 17 and 23 are positions 6, 12, 18 and 24, the last of each
            // group of six. The others ask for no stars.
            const int stars = p == 5 ? 12 : p == 11 ? 28 : p == 17 ? 42 : p == 23 ? 56 : 0;
            EXPECT_EQ(LevelSelection::LevelStarsNeeded[w][p], stars);
        }
    }
}

TEST_F(LevelSelectionTest, CatalogueTables) {
    // Both names refer to the same array, so a write through one is seen through the other.
    EXPECT_EQ(&LevelSelection::LevelsUnlocked, &LevelSelection::LevelCount);
    for (int w = 0; w < 7; ++w) {
        EXPECT_EQ(LevelSelection::LevelCount[w], 24);
        EXPECT_EQ(LevelSelection::LevelsNew[w], 0);
        EXPECT_EQ(LevelSelection::LevelStarsNeeded[w][5], 12);
        EXPECT_EQ(LevelSelection::LevelStarsNeeded[w][11], 28);
        EXPECT_EQ(LevelSelection::LevelStarsNeeded[w][17], 42);
        EXPECT_EQ(LevelSelection::LevelStarsNeeded[w][23], 56);
        int total = 0;
        for (int s : LevelSelection::LevelStarsNeeded[w]) total += s;
        // 12 + 28 + 42 + 56 = 138, so the remaining 20 entries of the row must add up to 0.
        EXPECT_EQ(total, 138);
    }
    // Rows are separate arrays.
    LevelSelection::LevelStarsNeeded[1][5] = 0;
    // If the rows were shared, the 0 written to world 1 would be read here.
    EXPECT_EQ(LevelSelection::LevelStarsNeeded[0][5], 12);
    // Size 27 lets the scene numbers 1 to 26 be used as indexes directly.
    std::array<bool, 27> used{};
    for (int n : LevelSelection::LevelNumbers[0]) used[n] = true;
    EXPECT_FALSE(used[3]);
    EXPECT_FALSE(used[5]);
    EXPECT_TRUE(used[26]);
    EXPECT_EQ(LevelSelection::LevelButton[3], "w4");
}

}  // namespace
