#pragma once
// A level laid out in code for the benchmarks: the game's runtime on the game's templates and a
// scratch data folder, with loops of track, trains of a locomotive and wagons, and a road loop with
// cars, each laid where the caller says.

#include "app/GameRuntime.hpp"

#include <filesystem>
#include <memory>
#include <string>

class BenchLevel {
public:
    explicit BenchLevel(const std::string& scene);
    ~BenchLevel();
    BenchLevel(const BenchLevel&) = delete;
    BenchLevel& operator=(const BenchLevel&) = delete;

    GameRuntime& runtime() { return *runtime_; }
    fw::Engine& engine() { return runtime_->engine(); }
    int pieces() const { return pieces_; }  // track and road pieces laid

    // An object of a template (or an empty one for ""), named, placed and turned by Euler degrees.
    fw::GameObject& place(const std::string& templateName, const std::string& name, fw::Vec3 at,
                          fw::Vec3 euler);
    // One more piece of a template, unturned.
    void placePiece(const std::string& templateName, fw::Vec3 at) {
        place(templateName, templateName, at, {0, 0, 0});
        ++pieces_;
    }
    // A loop of `w` by `h` cells with its south-west cell at (x0, z0), a quarter curve on each corner.
    void layLoop(float x0, float z0, int w, int h);
    // A locomotive of `family` at `at` and `wagons` wagons behind it, all of `color`, running
    // along `direction` (degrees from +x towards +z).
    void layTrain(const std::string& family, fw::Vec3 at, float direction, int wagons, int color);
    // A loop of four straight roads and four curves, 35 units a side, from `origin`, with four
    // cars on it: two following each other east, one west, one north. `origin` must be a corner of
    // the grid's cells (a multiple of 5 units), or the cars find no road under them.
    void layRoadLoop(fw::Vec3 origin);

private:
    std::filesystem::path folder_;
    std::unique_ptr<GameRuntime> runtime_;
    int pieces_ = 0;
};
