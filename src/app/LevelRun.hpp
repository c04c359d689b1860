#pragma once
// One headless run of one scene with one script on the virtual clock, as `ferrowick sim` makes it:
// a fresh data folder (unless one is given), frames of the lengths FrameClock gives, and at the end
// the sim report. The solver runs levels through the same class, and may ask for
// what it plans from: each vehicle's place at every fixed step, the objects a player can tap, and
// an early end once the level is decided.
//
// The engine keeps class-wide state (the grid registry, the level's shared state): run one of
// these per process.

#include "app/SimScript.hpp"
#include "engine/core/Json.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class GameRuntime;

struct LevelRunOptions {
    std::string scene;
    SimScript script;
    double seconds = 10;
    std::uint64_t seed = 0;
    int screenWidth = 1280, screenHeight = 720;
    std::string systemLanguage = "Unknown";
    std::filesystem::path assets;    // empty: the asset folder of this build
    std::filesystem::path settings;  // empty: the settings file shipped in the assets
    std::filesystem::path dataDir;   // empty: a scratch folder removed after the run
    std::filesystem::path trace;     // one JSON line per fixed step; empty: none
    std::filesystem::path gui;       // the last frame's GUI draw list as JSON; empty: none
    bool follow = false;             // report every scene the run went through
    // The frames of the virtual clock (see FrameClock); neither: 1 / the target frame rate each.
    std::optional<int> fps;
    std::optional<std::uint64_t> uneven;

    // For the solver.
    bool stopWhenFinished = false;  // end the run on the frame the level is won or lost
    bool record = false;            // keep a VehicleSample of every vehicle at every fixed step

    // Called before every frame with its real time, after the script has fed its input (a driver
    // of its own, such as the playthrough, sends input here).
    std::function<void(GameRuntime&, double)> beforeFrame;
    // Called after every frame with the frame's real time (the level check reads the screen and the
    // pieces there); a false answer ends the run.
    std::function<bool(GameRuntime&, double)> afterFrame;
};

// A vehicle at the end of a fixed step. Trains are sampled at their front bogie, cars at their body.
struct VehicleSample {
    float x = 0, z = 0;        // world position
    int cellX = 0, cellZ = 0;  // grid cell of the front bogie's piece (trains; 0 for cars)
    int piece = -1;            // that piece, as an index into LevelRun::pieces(); -1 none
    float speed = 0;
    int state = 0;  // a train's estado_tren; 0 for cars
    bool finished = false, derailed = false;
};

struct StepSample {
    double realTime = 0;  // of the frame this step belongs to
    int levelState = 0;   // the level controller's state (0 waiting, 1 running, 2 paused)
    bool levelFinished = false;
    int wrongTrains = 0;                  // trains stopped at another colour's end so far
    std::vector<VehicleSample> vehicles;  // in the order of `LevelRun::vehicles()`
};

struct RunVehicle {
    std::string path;
    bool train = false;  // else a car
    bool wagon = false;
    int color = 0;
};

// Something a player can tap: the path a script names it by and the kind of piece it is.
struct TapTarget {
    std::string path;
    std::string kind;    // "switch", "lever", "light", "barrier", "speedup", "station", "bank", "rocks"
    float x = 0, z = 0;  // world position of its tap collider's middle
};

class LevelRun {
public:
    explicit LevelRun(LevelRunOptions options);

    // Returns 0 after a run; 2 with `error()` saying what was wrong (an unknown scene, a tap the
    // player could not make, a file that could not be opened); 1 when the trace was cut short.
    int run();
    const std::string& error() const { return error_; }

    // The sim report of the run (after `run` returned 0).
    const fw::Json& report() const { return report_; }

    // What the solver asked for.
    const std::vector<RunVehicle>& vehicles() const { return vehicles_; }
    const std::vector<StepSample>& steps() const { return steps_; }
    const std::vector<TapTarget>& tapTargets() const { return tapTargets_; }
    const std::vector<std::string>& pieces() const { return pieces_; }  // object paths
    int levelEnd() const { return end_; }                               // 0 running, 1 lost, 2 won
    int taps() const { return taps_; }                                  // taps the level accepted
    int minClicks() const { return minClicks_; }       // the level's tap target for three stars
    double finishTime() const { return finishTime_; }  // real time the level ended; -1 never
    // The frames a window would have shown: fewer than the simulation's at fast-forward, more at
    // slow motion.
    long shownFrames() const { return shownFrames_; }

private:
    void sample(GameRuntime& runtime, double realTime);
    void findTapTargets(GameRuntime& runtime);

    LevelRunOptions options_;
    std::string error_;
    fw::Json report_;
    std::vector<RunVehicle> vehicles_;
    std::vector<StepSample> steps_;
    std::vector<TapTarget> tapTargets_;
    std::vector<std::string> pieces_;
    std::unordered_map<const void*, int> pieceIndex_;  // a piece lives as long as the run's scene
    int end_ = 0, taps_ = 0, minClicks_ = 0;
    double finishTime_ = -1;
    long shownFrames_ = 0;
};
