// What a minute of play costs: a level's worth of track (a loop of 76 straights and 4 curves) with
// four trains of a locomotive and two wagons each, and a road loop with four cars, run by the game's
// own runtime (components, physics, sound players, particles) headless on one thread, as
// `ferrowick sim` runs it. The figure is seconds of play simulated per second of wall time.

#include "app/GameRuntime.hpp"
#include "game/track/CarMovement.hpp"
#include "game/track/TrainMovement.hpp"
#include "game/track/ViasIndex.hpp"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr double kPlaySeconds = 60;

class Level {
public:
    Level()
        : folder_(std::filesystem::temp_directory_path() /
                  ("ferrowick-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        RuntimeOptions options;
        options.assets = FERROWICK_ASSET_DIR;
        options.dataDir = folder_;
        runtime_ = std::make_unique<GameRuntime>(options);
        ViasIndex::clearInstance();
        fw::Engine& engine = runtime_->engine();
        engine.replaceScene(std::make_unique<fw::Scene>("bench_trains", -1));
        layTrack();
        layTrains();
        layRoads();
    }
    ~Level() {
        runtime_.reset();
        ViasIndex::clearInstance();
        std::filesystem::remove_all(folder_);
    }

    // Runs `seconds` of play at `fps` frames a second.
    void run(double seconds, int fps) {
        runtime_->engine().time().setTargetFrameRate(fps);
        const int frames = static_cast<int>(seconds * fps + 0.5);
        for (int i = 0; i < frames; ++i) runtime_->frame(1.0 / fps);
    }
    int derailed() {
        int n = 0;
        for (const TrainMovement* t : runtime_->engine().findObjectsOfType<TrainMovement>())
            n += t->descarrilado;
        return n;
    }
    int vehicles() { return static_cast<int>(runtime_->engine().findObjectsOfType<TrainMovement>().size()); }
    int cars() { return static_cast<int>(runtime_->engine().findObjectsOfType<CarMovement>().size()); }
    int components() {
        return static_cast<int>(runtime_->engine().findObjectsOfType<fw::Component>().size());
    }

private:
    fw::GameObject& place(const std::string& templateName, const std::string& name, fw::Vec3 at,
                          fw::Vec3 euler) {
        fw::GameObject* object = runtime_->engine().instantiate(templateName, at, fw::quatFromEuler(euler));
        if (!object) throw std::runtime_error("no template " + templateName);
        object->setName(name);
        return *object;
    }
    // Cells 2 to 21 along x and 2 to 19 along z, with a quarter curve on each corner.
    void layTrack() {
        int n = 0;
        const auto rail = [&](float x, float z, float heading) {
            place("Railway_1x1", "rail_" + std::to_string(n++), {x, 0, z}, {0, heading, 0});
        };
        for (int x = 2; x <= 21; ++x) rail(5.0f * x, 0, 0);
        for (int z = 2; z <= 19; ++z) rail(115, 5.0f * z, 90);
        for (int x = 21; x >= 2; --x) rail(5.0f * x, 105, 0);
        for (int z = 19; z >= 2; --z) rail(0, 5.0f * z, 90);
        place("Railway_2x2_curve", "curve_sw", {2.5f, 0, 2.5f}, {0, 0, 0});
        place("Railway_2x2_curve", "curve_se", {112.5f, 0, 2.5f}, {0, 270, 0});
        place("Railway_2x2_curve", "curve_ne", {112.5f, 0, 102.5f}, {0, 180, 0});
        place("Railway_2x2_curve", "curve_nw", {2.5f, 0, 102.5f}, {0, 90, 0});
    }
    // One train a side, all running anticlockwise at the same rates, so they never close up.
    void layTrains() {
        const struct {
            const char* family;
            fw::Vec3 at;
            float direction;  // of travel, degrees from +x towards +z
        } trains[] = {
            {"locomotive", {60, 4.4f, 0}, 0},
            {"locomotive_mod", {115, 4.4f, 60}, 90},
            {"locomotive_ave", {55, 4.4f, 105}, 180},
            {"locomotive_fut", {0, 4.4f, 50}, 270},
        };
        int color = 1;
        for (const auto& t : trains) {
            const float a = glm::radians(t.direction);
            const fw::Vec3 back(-std::cos(a), 0, -std::sin(a));
            const fw::Vec3 euler(270, 90 - t.direction, 0);
            for (int i = 0; i < 3; ++i) {
                fw::GameObject& v =
                    place(i == 0 ? t.family : "wagon", std::string(t.family) + "_" + std::to_string(i),
                          t.at + back * (5.5f * i), euler);
                v.getComponent<TrainMovement>()->color = color;
            }
            ++color;
        }
    }
    // The road loop of the roads scene, inside the track.
    void layRoads() {
        const fw::Vec3 o(40, 0, 40);
        place("Road_curve", "road_sw", o + fw::Vec3(7.5f, 0, 7.5f), {0, 90, 0});
        place("Road_01", "road_s", o + fw::Vec3(17.5f, 0, 2.5f), {0, 0, 0});
        place("Road_curve", "road_se", o + fw::Vec3(27.5f, 0, 7.5f), {0, 0, 0});
        place("Road_01", "road_e", o + fw::Vec3(32.5f, 0, 17.5f), {0, 90, 0});
        place("Road_curve", "road_ne", o + fw::Vec3(27.5f, 0, 27.5f), {0, 270, 0});
        place("Road_01", "road_n", o + fw::Vec3(17.5f, 0, 32.5f), {0, 180, 0});
        place("Road_curve", "road_nw", o + fw::Vec3(7.5f, 0, 27.5f), {0, 180, 0});
        place("Road_01", "road_w", o + fw::Vec3(2.5f, 0, 17.5f), {0, 270, 0});
        const float y = 4.2439224f;
        place("Car", "car_east", o + fw::Vec3(20, y, 0.3f), {270, 90, 0});
        place("Car", "car_east_2", o + fw::Vec3(14.5f, y, 0.3f), {270, 90, 0});
        place("Car", "car_west", o + fw::Vec3(17.5f, y, 4.7f), {270, 270, 0});
        place("Car", "car_north", o + fw::Vec3(34.7f, y, 17.5f), {270, 0, 0});
    }

    std::filesystem::path folder_;
    std::unique_ptr<GameRuntime> runtime_;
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
