#pragma once
// The level solver: the fewest taps that win a level, found by playing tap schedules through the
// headless game (never a model of its rules). A schedule is a list of taps, each a moment and an
// object; the search deepens one tap at a time, and the candidates for the next tap are read off
// the run of the schedule so far (the tap whose press starts the level; a few lead times before a
// vehicle comes within reach of a piece, and just after it leaves; while a train stands; when a
// light's or barrier's hold runs out). docs/levels.md says what it tries and what it cannot find.

#include "app/SolverWorkers.hpp"
#include "engine/core/Json.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct SolverOptions {
    std::filesystem::path assets;  // the asset folder (not empty)
    std::filesystem::path settings;
    int maxTaps = 4;
    int jobs = 1;
    double seconds = 90;   // of play a run may last
    long maxRuns = 50000;  // the search stops (not exhausted) after this many runs of one level
    std::function<void(const std::string&)> progress;  // a line about the work under way
};

struct SolverTap {
    double time = 0;      // real seconds in the script
    int target = 0;       // index into SolverResult::targets
    bool starts = false;  // the first tap, at `kStartAt`, whose press starts the level (no hold)
};

// The moments a tap still wins in, holding the others where they are.
struct TapWindow {
    bool beforeStart = false;  // it starts the level (then `from`, `to` are not scanned)
    double from = 0, to = 0;
    // It wins 0.3 s earlier and 0.3 s later, and is not in the first 1.5 s of play (where it
    // would have to be the tap that starts the level, if it could).
    bool fair = true;
};

struct SolverResult {
    std::string scene;
    std::string error;  // the level could not be run at all (exit status 2)
    int minClicks = 0;
    int par = -1;  // fewest taps that win; -1 none within the bound
    struct Target {
        std::string path, kind;
    };
    std::vector<Target> targets;
    std::vector<SolverTap> schedule;  // the one to store, each tap in the middle of its window
    std::vector<TapWindow> windows;
    std::string script;  // `schedule` as a sim script, with the comment lines
    long schedules = 0;  // distinct winning schedules found with `par` taps
    int maxTaps = 0;
    long runs = 0, cut = 0, duplicates = 0;  // of the search
    long placingRuns = 0;                    // finding the windows, the fairness tries, the replay
    bool exhausted = false;                  // every candidate within the bound was tried
    bool verified = false;                   // the stored script, replayed for the full time, wins
    fw::Json report;                         // the sim report of that replay
    double replaySeconds = 0;  // its length: `ferrowick sim --seconds` this long gives the same report
    double seconds = 0;        // wall-clock time of the solve
};

class Solver {
public:
    static constexpr double kStartAt = 1.2;  // the press that starts the level: a hold, or a tap
    static constexpr double kHoldFor = 0.3;
    static constexpr double kFps = 30;  // levels run at 30 frames a second: taps land on frames

    explicit Solver(SolverOptions options);
    SolverResult solve(const std::string& scene);

    // The sim script of a schedule; `comments` go first, one "# " line each.
    static std::string scriptOf(const std::vector<SolverTap>& schedule,
                                const std::vector<SolverResult::Target>& targets,
                                const std::vector<std::string>& comments = {});
    // The JSON of a result, as `ferrowick solve --json` prints it.
    static fw::Json toJson(const SolverResult& result);
    // "runs", "cut" (candidates dropped: after the run was decided, taps that could not be made or
    // were refused), "duplicates" (schedules whose run another had given) and "exhausted".
    static fw::Json coverageOf(const SolverResult& result);

private:
    struct Node;
    fw::Json runOne(const std::string& scene, const std::vector<SolverTap>& schedule, bool fullReport);
    std::vector<fw::Json> runAll(const std::string& scene,
                                 const std::vector<std::vector<SolverTap>>& schedules);
    std::vector<SolverTap> candidates(const std::vector<SolverTap>& schedule, const fw::Json& digest,
                                      long& cut) const;
    void placeTaps(const std::string& scene, std::vector<SolverTap>& schedule,
                   std::vector<TapWindow>& windows);
    void checkFairness(const std::string& scene, const std::vector<SolverTap>& schedule,
                       std::vector<TapWindow>& windows);
    void tell(const std::string& scene, const std::string& what);

    SolverOptions options_;
    SolverWorkers workers_;
    std::vector<SolverResult::Target> targets_;
    long runs_ = 0;
    double began_ = 0;
    double lastTold_ = -100;
    std::string doing_;
    int clicks_ = 0;  // the taps the level counted in the winning schedule being placed
};
