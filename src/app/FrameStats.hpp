#pragma once
// What the window's frames cost: the work time of each frame (polling, the game's frame, drawing and
// the swap; the wait that paces the loop at the target frame rate left out) and the process's CPU
// time over them, all threads counted (the software GL driver draws on threads of its own).
//
// `ferrowick --frames N --frame-stats` prints `line()` at exit; the on-screen readout shows
// `readout()`. The benchmark script and outside checks parse the line, so its words stay put:
//
//   frame-stats: frames 300 median 4.21 ms p95 6.80 ms cpu 5.12 ms/frame first 0.230 s load 41.20 ms peak 96
//   MB
//
// and the window adds " drawn N", the frames it drew rather than held (FramePainter).
// `first` is the time from the program's start to the end of the first frame, `load` the time the
// first scene took to load, `peak` the most memory the process held (its peak resident set).

#include <cstddef>
#include <string>
#include <vector>

class FrameStats {
public:
    // The process's CPU time so far and a steady clock, in seconds.
    static double processCpuSeconds();
    static double wallSeconds();
    // Since the process began (the kernel's start time, so the loading of its libraries counts).
    static double secondsSinceProcessStart();

    // One frame: its work time and the CPU time it used, in seconds, and when it ended (wallSeconds).
    void record(double workSeconds, double cpuSeconds, double endedAt);
    // The end of the first frame, in seconds after the program started.
    void setFirstFrame(double seconds) { firstFrame_ = seconds; }
    void setLoad(double seconds) { load_ = seconds; }
    // The process's peak resident set so far, in bytes (0 where the system does not say).
    static long long peakMemory();

    std::size_t frames() const { return work_.size(); }
    // Nearest-rank percentiles of the work times (0 with no frames): p50 is the median.
    double percentile(double p) const;
    double cpuPerFrame() const;
    // Frames per second and work time of the frames that ended in the last second of real time.
    double recentFps() const;
    double recentWork() const;

    std::string line() const;
    std::string readout() const;

private:
    std::vector<double> work_;
    std::vector<double> ends_;  // wall time at the end of each frame, for the recent figures
    double cpu_ = 0;
    double firstFrame_ = 0;
    double load_ = 0;
};
