#pragma once
// The `ferrowick` command line: which sub-command, and its options.
//
//   ferrowick [--scene NAME] [--frames N] [--screenshot FILE.png] [--script FILE] [--seed N]
//             [--frame-stats] [--frame-readout]
//             play in a window (a script plays its actions at the frames' real time and prints the
//             game's report; the random source starts from the clock unless --seed is given)
//   ferrowick sim SCENE [--script FILE] [--seconds S] [--seed N] [--screen WxH] [--trace FILE]
//                       [--system-language NAME] [--gui FILE] [--follow] [--fps N] [--uneven SEED]
//   ferrowick solve LEVEL... [--max-taps N] [--jobs J] [--seconds S] [--write] [--json]
//   ferrowick scenes
//   ferrowick savefile decode [FILE] | savefile encode [--out FILE]
//   ferrowick gallery --out DIR
//   ferrowick maker export OUT
//   ferrowick check-levels [LEVEL...] [--world W]... [--jobs J]
//   ferrowick playthrough [--until W:P | --until-missing] [--solutions DIR] [--follow]
// and on every command: [--data-dir DIR] [--settings FILE] [--assets DIR].

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct CommandLine {
    enum class Command {
        Play,
        Sim,
        Solve,
        Scenes,
        Savefile,
        Help,
        Version,
        Gallery,
        Maker,
        CheckLevels,
        Playthrough
    };
    Command command = Command::Play;

    // every command
    std::filesystem::path dataDir;   // empty: the player's data folder
    std::filesystem::path settings;  // empty: the settings file shipped in the assets
    std::filesystem::path assets;    // empty: the asset folder of this build

    // play and sim
    std::string scene;  // empty: the first scene of the build list (play)
    int screenWidth = 1280, screenHeight = 720;

    // play
    std::optional<long> frames;
    std::filesystem::path screenshot;
    bool frameStats = false;    // print the frames' work time and CPU time at exit (FrameStats)
    bool frameReadout = false;  // show frames per second and work time on screen

    // sim
    std::filesystem::path script;
    std::filesystem::path trace;
    std::filesystem::path gui;  // the final frame's GUI draw list, as JSON
    bool follow = false;        // report every scene the run went through, with when it began
    double seconds = 10;
    std::uint64_t seed = 0;
    bool seedGiven = false;                  // --seed was given (the window otherwise seeds from the clock)
    std::string systemLanguage = "Unknown";  // the device language the headless window reports
    // The virtual clock's frames: 1/fps s of real time each, or of uneven lengths drawn from the
    // seed; with either, frames are cut at the script's moments (see SimCommand). Neither: every
    // frame lasts 1 / the target frame rate.
    std::optional<int> fps;
    std::optional<std::uint64_t> uneven;

    // solve (and check-levels: the levels, the worker processes)
    std::vector<std::string> levels;
    int maxTaps = 4;
    int jobs = 0;             // 0: one per core
    double playSeconds = 90;  // of play each run may last
    bool write = false;       // store the schedule and the par beside each level
    bool json = false;        // one JSON line per level instead of the text

    // gallery: the folder the contact sheets are written to
    std::filesystem::path out;

    // check-levels: the worlds to check (none given: all)
    std::vector<int> worlds;

    // playthrough: the level to stop after (world 0-6, position 1-24), where the solutions are
    std::optional<std::pair<int, int>> until;
    std::filesystem::path solutions;
    bool untilMissing = false;  // stop before the first level whose scene the build lacks

    // savefile and maker: the words after the command, options included
    std::vector<std::string> rest;

    // Throws UsageError with a one-line message.
    static CommandLine parse(const std::vector<std::string>& args);
    static const char* usage();
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
