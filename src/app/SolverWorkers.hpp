#pragma once
// The solver's runs, each in a process of its own: the engine's class-wide state (the grid
// registry, the level's shared state) allows one simulation per process, so every run is a fork of
// a parent that never ran one, which starts it from the same state as a fresh `ferrowick sim`.
// Up to `jobs` run at once.
//
// A run answers with a digest (JSON): whether it ran ("ok", else "error"), the level's "end", the
// "taps" it accepted, "min_clicks", "start" (real time of the start of play), "finish" (real time
// the level ended, -1 never), "cutoff" (after which no tap can change the outcome: the end, the
// first derailment or the first train at a wrong end), "hash" (of every vehicle's place at every
// fixed step), "targets" (path and kind of each object a player can tap), "events" (per target,
// the times a vehicle comes within reach of it, and "exits", when one leaves), "stops" (a
// locomotive standing in play: from, to, where) and, when asked for, "report", the full sim report.

#include "engine/core/Json.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct WorkerJob {
    std::string scene;
    std::string script;  // a sim script's text
    double seconds = 90;
    bool fullReport = false;  // run all `seconds` and send the sim report; else stop once decided
};

class SolverWorkers {
public:
    SolverWorkers(std::filesystem::path assets, std::filesystem::path settings, int jobs);

    // Runs every job and returns their digests in the order of `jobs`; `done` is called after
    // each one comes back.
    std::vector<fw::Json> run(const std::vector<WorkerJob>& jobs, const std::function<void()>& done = {});
    int jobs() const { return jobs_; }

    // Runs at once when none is asked for: one per core this process may run on (a `taskset` or a
    // container's limit counts, which the machine's core count does not).
    static int defaultJobs();

    // How far from a piece's tap point a vehicle counts as reaching it, in world units (two cells).
    static constexpr float kReach = 10;

    // The digest of one run, made in the process that ran it.
    static fw::Json runJob(const WorkerJob& job, const std::filesystem::path& assets,
                           const std::filesystem::path& settings);

private:
    std::filesystem::path assets_, settings_;
    int jobs_;
};
