// What a minute of play costs: a level's worth of track (a loop of 76 straights and 4 curves) with
// four trains of a locomotive and two wagons each, and a road loop with four cars, run by the game's
// own runtime (components, physics, sound players, particles) headless on one thread, as
// `ferrowick sim` runs it. The figure is seconds of play simulated per second of wall time.

#include "../common/BenchLevel.hpp"
#include "game/track/CarMovement.hpp"
#include "game/track/TrainMovement.hpp"

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr double kPlaySeconds = 60;

// Cells 0 to 23 along x and 0 to 21 along z, one train a side, all running anticlockwise at the
// same rates so that they never close up, and the road loop inside.
class Level {
public:
    Level() : level_("bench_trains") {
        level_.layLoop(0, 0, 24, 22);
        level_.layTrain("locomotive", {60, 4.4f, 0}, 0, 2, 1);
        level_.layTrain("locomotive_mod", {115, 4.4f, 60}, 90, 2, 2);
        level_.layTrain("locomotive_ave", {55, 4.4f, 105}, 180, 2, 3);
        level_.layTrain("locomotive_fut", {0, 4.4f, 50}, 270, 2, 4);
        level_.layRoadLoop({40, 0, 40});
    }

    // Runs `seconds` of play at `fps` frames a second.
    void run(double seconds, int fps) {
        level_.engine().time().setTargetFrameRate(fps);
        const int frames = static_cast<int>(seconds * fps + 0.5);
        for (int i = 0; i < frames; ++i) level_.runtime().frame(1.0 / fps);
    }
    int derailed() {
        int n = 0;
        for (const TrainMovement* t : level_.engine().findObjectsOfType<TrainMovement>())
            n += t->descarrilado;
        return n;
    }
    int vehicles() { return static_cast<int>(level_.engine().findObjectsOfType<TrainMovement>().size()); }
    int cars() { return static_cast<int>(level_.engine().findObjectsOfType<CarMovement>().size()); }
    int components() { return static_cast<int>(level_.engine().findObjectsOfType<fw::Component>().size()); }

private:
    BenchLevel level_;
};

void minuteOfPlay(benchmark::State& state) {
    const int fps = static_cast<int>(state.range(0));
    int derailed = 0, vehicles = 0, cars = 0, components = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<Level>();
        // Start-up, not timed: every piece and vehicle has had its first frame, and every train its
        // departure sound (the first sound loads the sound library).
        level->run(2, fps);
        state.ResumeTiming();
        level->run(kPlaySeconds, fps);
        state.PauseTiming();
        derailed = level->derailed();
        vehicles = level->vehicles();
        cars = level->cars();
        components = level->components();
        level.reset();
        state.ResumeTiming();
    }
    state.counters["play_s_per_wall_s"] =
        benchmark::Counter(kPlaySeconds, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["vehicles"] = vehicles;
    state.counters["cars"] = cars;
    state.counters["components"] = components;  // every one is visited in every phase of a frame
    state.counters["derailed"] = derailed;      // 0: the run measured trains running, not wrecks
}
// 30 frames a second, as levels ask; 60, as the track scenes run.
BENCHMARK(minuteOfPlay)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    std::cout << "one thread of " << std::thread::hardware_concurrency()
              << " cores; target 1000 play s per wall s\n";
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
