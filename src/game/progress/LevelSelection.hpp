#pragma once
// The fixed catalogue: seven worlds of 24 level positions, the scene behind each position, the
// stars that open it, and the level being played. Completion, stars and unlocking are computed
// from the progress values "LevelComplete_<world>_<position>" (stars + 1; 0 or absent: not done)
// in the engine's preference store.

#include <array>
#include <string>

class LevelSelection {
public:
    static constexpr int worldCount = 7;
    static constexpr int positionCount = 24;
    using PerWorld = std::array<int, worldCount>;
    using PerPosition = std::array<int, positionCount>;

    static inline int currentWorld = 0;  // 0 to 6
    static inline int currentLevel = 0;  // 1 to 24, the position in the world's grid
    static const std::array<std::string, worldCount> LevelPath;
    static const std::array<std::string, worldCount> LevelButton;
    static std::array<PerPosition, worldCount> LevelStarsNeeded;
    static PerWorld LevelCount;
    static PerWorld& LevelsUnlocked;  // the very same array as LevelCount
    static PerWorld LevelsNew;
    static std::array<PerPosition, worldCount> LevelNumbers;

    // The stored progress value of 0-based `level`, read under the 1-based key.
    static int isLevelComplete(int world, int level);
    static int countEarnedStars(int world);
    // Whether 0-based `level` of `world` may be played; false for positions outside the catalogue.
    static bool isLevelUnlocked(int world, int level);
    static int countTotalEarnedStars();

    // The scene of 1-based `position`: the world's prefix and the scene number, two digits at least.
    static std::string sceneName(int world, int position);
    static std::string introScene(int world) { return LevelPath.at(world) + "intro"; }
    static std::string finalScene(int world) { return LevelPath.at(world) + "final"; }
    static inline const std::string menuScene = "intro_level";

    // Puts every class-wide value back to its start value (tests).
    static void reset();
};
