#pragma once
// The whole game played by a machine, as a player would: from an empty save through the start-up,
// the menus and the stories, every level of every world in catalogue order won with its stored
// solution, to the credits. Presses land where the GUI drew the buttons a player would press (the
// draw list of the frame before), so a button that moved, a locked world or a star gate that
// blocks the way stops the run and says where.
//
// One headless run on the plain virtual clock (every frame 1 / the target frame rate): a level's
// solution plays at the same moments after its scene began as in `ferrowick sim` and the check.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct PlaythroughOptions {
    std::filesystem::path assets;     // empty: the asset folder of this build
    std::filesystem::path solutions;  // the stored solutions; empty: the assets' levels folder
    std::filesystem::path dataDir;    // empty: a scratch folder removed after the run
    // Stop once this level is won (world 0-6, position 1-24); none: play on to the credits.
    std::optional<std::pair<int, int>> until;
    // Stop, as at a goal, before the first level of the catalogue whose scene this build lacks (a
    // catalogue still being filled); otherwise such a level blocks the way.
    bool untilMissing = false;
    int screenWidth = 1280, screenHeight = 720;
};

// What one world gave: its levels won, the stars they earned as the save holds them, the time
// spent playing its levels (from each level's scene to its win) and in it all, menus and stories too.
struct PlaythroughWorld {
    int world = 0;
    int levels = 0;
    int stars = 0;
    double playSeconds = 0;
    double totalSeconds = 0;
};

class Playthrough {
public:
    explicit Playthrough(PlaythroughOptions options);

    // 0 when the run reached the credits (or won the `until` level); 1 when it got stuck, with
    // `error()` saying where and why; 2 for bad input (no asset folder, a solution that does not read).
    int run();
    const std::string& error() const { return error_; }

    const std::vector<PlaythroughWorld>& worlds() const { return worlds_; }
    // Every scene the run entered, in order (as `sim --follow` names them).
    const std::vector<std::string>& scenes() const { return scenes_; }
    double simulatedSeconds() const { return simulated_; }
    // With `untilMissing`: the first level the build lacks, as "world W level P (SCENE)"; "" none.
    const std::string& missing() const { return missing_; }

private:
    PlaythroughOptions options_;
    std::string error_;
    std::vector<PlaythroughWorld> worlds_;
    std::vector<std::string> scenes_;
    std::string missing_;
    double simulated_ = 0;
};
