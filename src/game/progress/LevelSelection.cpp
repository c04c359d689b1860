/*
 * Works out which levels are open, how many stars are earned and which scene a position loads.
 * Progress is read from the engine's store at each call and nothing is cached, so a level just
 * completed counts at once. The star counts and the unlock rule both go through isLevelComplete,
 * and compare what it reads with class-wide tables that can be changed at run time and put back by
 * reset.
 */
#include "game/progress/LevelSelection.hpp"

#include "engine/platform/PreferenceStore.hpp"
#include "game/progress/DecimalText.hpp"
#include "game/progress/KnownKeys.hpp"
#include "game/progress/PlayerPrefsCustom.hpp"

namespace {

using PerPosition = LevelSelection::PerPosition;
using PerWorld = LevelSelection::PerWorld;

constexpr PerPosition inOrder = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

// One row per world, one column per position, holding scene numbers. They need not match the
// position: in world 0 position 3 is scene 4, and scenes 3 and 5 do not appear while 25 and 26 do.
constexpr std::array<PerPosition, LevelSelection::worldCount> startNumbers = {{
    {1, 2, 4, 6, 7, 8, 9, 14, 16, 10, 15, 13, 11, 22, 12, 24, 25, 21, 17, 19, 23, 26, 18, 20},
    {1, 2, 4, 5, 3, 14, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
    inOrder,
    {2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
    inOrder,
    inOrder,
    inOrder,
}};

// Gates stand at positions 6, 12, 18 and 24. With three stars a level, the five levels before
// position 6 give at most 15, of which 12 are needed; the 23 before position 24 give 69, of which
// 56 are needed.
constexpr PerPosition starsRow = {0, 0, 0, 0, 0, 12, 0, 0, 0, 0, 0, 28, 0, 0, 0, 0, 0, 42, 0, 0, 0, 0, 0, 56};

std::array<PerPosition, LevelSelection::worldCount> startStars() {
    std::array<PerPosition, LevelSelection::worldCount> rows;
    rows.fill(starsRow);
    return rows;
}

PerWorld filled(int value) {
    PerWorld row;
    row.fill(value);
    return row;
}

// The world is checked before it indexes LevelCount. The test against positionCount keeps the
// level inside the fixed rows even if LevelCount is set higher.
bool inCatalogue(int world, int level) {
    return world >= 0 && world < LevelSelection::worldCount && level >= 0 &&
           level < LevelSelection::positionCount &&
           level < LevelSelection::LevelCount[static_cast<std::size_t>(world)];
}

}  // namespace

const std::array<std::string, LevelSelection::worldCount> LevelSelection::LevelPath = {
    "level_industrial_",     "level_farwest_",     "level_modern_",    "future_level_",
    "new_level_industrial_", "new_level_farwest_", "new_level_modern_"};
const std::array<std::string, LevelSelection::worldCount> LevelSelection::LevelButton = {
    "w2", "w1", "w3", "w4", "w2", "w1", "w3"};
std::array<PerPosition, LevelSelection::worldCount> LevelSelection::LevelStarsNeeded = startStars();
PerWorld LevelSelection::LevelCount = filled(LevelSelection::positionCount);
// Because it is a reference, a write through either name changes how many levels are counted and
// can be unlocked, and reset restores both by filling LevelCount.
PerWorld& LevelSelection::LevelsUnlocked = LevelSelection::LevelCount;
PerWorld LevelSelection::LevelsNew = filled(0);
std::array<PerPosition, LevelSelection::worldCount> LevelSelection::LevelNumbers = startNumbers;

// Level 0 of world 0 is read from "LevelComplete_0_1". A key without a known range, such as one
// for world 7, gives its stored number unchecked.
int LevelSelection::isLevelComplete(int world, int level) {
    const fw::PreferenceStore& store = PlayerPrefsCustom::engineStore();
    std::string key = "LevelComplete_" + std::to_string(world) + "_" + std::to_string(level + 1);
    // Progress written through the preference table reaches the store as decimal text, not as an
    // integer; read both, or levels completed in play would show as never done here.
    const std::optional<KnownKeys::Range> range = KnownKeys::rangeOf(key);
    const std::string text = store.getString(key);
    if (!range) {
        if (std::optional<int> number = DecimalText::parseInt(text)) return *number;
        return store.getInt(key, 0);
    }
    // An empty text means no text entry, so the integer form is tried next, with 0 when that is
    // absent too.
    if (!text.empty()) return KnownKeys::read(key, *range, text, 0, PlayerPrefsCustom::log());
    return KnownKeys::checked(key, *range, store.getInt(key, 0), PlayerPrefsCustom::log());
}

int LevelSelection::countEarnedStars(int world) {
    if (world < 0 || world >= worldCount) return 0;
    int stars = 0;
    for (int level = 0; level < LevelCount[static_cast<std::size_t>(world)]; ++level) {
        int value = isLevelComplete(world, level);
        // The value is stars + 1, so 4 adds three stars and 1 adds none; the test keeps a level
        // not done (0) from taking a star away.
        if (value > 0) stars += value - 1;
    }
    return stars;
}

// A later level needs the one before it done and enough stars in its own world: level 5 needs
// level 4 and 12 stars. The first level of a world asks for no stars, only for the last position
// of the world before.
bool LevelSelection::isLevelUnlocked(int world, int level) {
    if (!inCatalogue(world, level)) return false;
    if (level > 0) {
        return isLevelComplete(world, level - 1) >= 1 &&
               countEarnedStars(world) >=
                   LevelStarsNeeded[static_cast<std::size_t>(world)][static_cast<std::size_t>(level)];
    }
    if (world == 0) return true;
    // The row length is fixed, so this is 23, read under position 24, whatever LevelCount holds.
    int last = static_cast<int>(LevelNumbers[static_cast<std::size_t>(world - 1)].size()) - 1;
    return isLevelComplete(world - 1, last) > 0;
}

int LevelSelection::countTotalEarnedStars() {
    int stars = 0;
    for (int world = 0; world < worldCount; ++world) stars += countEarnedStars(world);
    return stars;
}

// World 0, position 3 gives scene number 4 and so "level_industrial_04". A world or position
// outside the tables throws std::out_of_range; position 0 does too, as -1 becomes a huge index.
std::string LevelSelection::sceneName(int world, int position) {
    int number = LevelNumbers.at(static_cast<std::size_t>(world)).at(static_cast<std::size_t>(position - 1));
    return LevelPath.at(static_cast<std::size_t>(world)) + (number <= 9 ? "0" : "") + std::to_string(number);
}

void LevelSelection::reset() {
    currentWorld = 0;
    currentLevel = 0;
    LevelStarsNeeded = startStars();
    LevelCount = filled(positionCount);
    LevelsNew = filled(0);
    LevelNumbers = startNumbers;
}
