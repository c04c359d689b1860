#pragma once
// The check of one level: the files stored beside it (assets/levels/S.solution, S.par and S.level),
// the headless runs its rules need, and the rules applied to what those runs found. The runs are
// made elsewhere (each in a process of its own); `judge` takes their findings in the order of
// `runs`.
//
//   1 the scene loads without a warning or an error
//   2 the stored solution wins with three stars and exactly minClicks taps, within 90 s of play,
//     with no derailment
//   3 the stored par equals minClicks, and was stored for the level file as it is now
//   4 holding the screen and doing nothing does not win (unless minClicks is 0 and the solution taps
//     nothing: the lesson is waiting)
//   5 each tap of the solution still wins 0.3 s earlier and 0.3 s later; one in the first 1.5 s after
//     the start also wins when it is made to start the level (any press while the level waits
//     starts it: the solution's first press is the start)
//   6 every train, destination and tappable piece shows inside the screen's margin, clear of the
//     ready panel and the HUD, at 16:9 and at 4:3
//   7 (across levels) no two levels have the same layout: see CheckLevelsCommand

#include "app/CheckRun.hpp"
#include "app/SimScript.hpp"
#include "engine/core/Json.hpp"

#include <filesystem>
#include <string>
#include <vector>

class LevelCheck {
public:
    static constexpr double kShift = 0.3;         // a player's hand: each tap this much early or late
    static constexpr double kFirstSeconds = 1.5;  // after the start, too soon to find a piece
    static constexpr double kPlaySeconds = 90;
    // No tap is moved before this: the level has set itself up and shown its first frame (a tap
    // before the start is as good at any moment from then on).
    static constexpr double kFirstTap = 0.1;

    // Reads the level's stored files and plans its runs. `sceneFile` is the scene's own file, hashed
    // when there is no level file.
    LevelCheck(std::string scene, const std::filesystem::path& assets, const std::filesystem::path& settings,
               const std::filesystem::path& sceneFile);

    const std::string& scene() const { return scene_; }
    const std::vector<CheckRunSpec>& runs() const { return runs_; }
    // Applies the rules to the findings of `runs`, in their order.
    void judge(const std::vector<fw::Json>& results);

    // After `judge`: each broken rule, "rule N (name): what and the numbers".
    const std::vector<std::string>& failures() const { return failures_; }
    void fail(int rule, const std::string& what);
    // The layout the first run found ("" when it could not be read).
    const std::string& layout() const { return layout_; }

    // A script as text again, from its actions (times to the microsecond).
    static std::string scriptText(const std::vector<SimAction>& actions);

private:
    struct Planned {
        enum Kind { Solution, Waiting, Earlier, Later, BeforeStart } kind;
        std::size_t tap = 0;  // which tap of the solution (0-based among its taps)
        double time = 0;      // that tap's time in the solution
        std::string path;     // and what it taps
    };
    void plan(const std::filesystem::path& assets, const std::filesystem::path& settings);
    void addRun(Planned what, const std::vector<SimAction>& actions, const std::string& name,
                const std::filesystem::path& assets, const std::filesystem::path& settings, int width);
    void judgeOutcome(const Planned& what, const fw::Json& r, int minClicks);
    static std::string tapName(const Planned& what);
    static std::string variantName(const Planned& what);

    std::string scene_;
    std::filesystem::path levelsDir_, sceneFile_;
    bool hasSolution_ = false;
    std::size_t solutionTaps_ = 0;
    std::vector<CheckRunSpec> runs_;
    std::vector<Planned> planned_;
    std::vector<std::string> failures_;
    std::string layout_;
};
