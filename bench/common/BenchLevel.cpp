/*
 * Starts a game runtime on an empty scene, then fills that scene with track, trains, roads and
 * cars. The layout methods all hand their objects to place(), which puts them in the engine's
 * active scene, so the constructor has to install the scene first. Track and road pieces are
 * counted as they are laid; vehicles are not.
 */
#include "BenchLevel.hpp"

#include "game/track/TrainMovement.hpp"
#include "game/track/ViasIndex.hpp"

#include <unistd.h>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <stdexcept>
#include <utility>

// The process id in the folder name keeps benchmarks running at the same time out of each other's
// data.
BenchLevel::BenchLevel(const std::string& scene)
    : folder_(std::filesystem::temp_directory_path() /
              ("ferrowick-" + scene + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
    RuntimeOptions options;
    options.assets = FERROWICK_ASSET_DIR;
    options.dataDir = folder_;
    runtime_ = std::make_unique<GameRuntime>(options);
    ViasIndex::clearInstance();
    engine().replaceScene(std::make_unique<fw::Scene>(scene, -1));
}

BenchLevel::~BenchLevel() {
    // Members are destroyed only after this body ends, so the runtime is reset by hand to be gone
    // before its data folder is deleted.
    runtime_.reset();
    ViasIndex::clearInstance();
    std::filesystem::remove_all(folder_);
}

fw::GameObject& BenchLevel::place(const std::string& templateName, const std::string& name, fw::Vec3 at,
                                  fw::Vec3 euler) {
    fw::GameObject* object = nullptr;
    if (templateName.empty()) {
        object = &engine().activeScene().addRoot(std::make_unique<fw::GameObject>(engine(), name));
        object->setPosition(at);
        object->setRotation(fw::quatFromEuler(euler));
    } else {
        object = engine().instantiate(templateName, at, fw::quatFromEuler(euler));
        if (!object) throw std::runtime_error("no template " + templateName);
    }
    object->setName(name);
    return *object;
}

void BenchLevel::layLoop(float x0, float z0, int w, int h) {
    // The centres of the last column and row: 20 cells from x0 = 0 put x1 at 95.
    const float x1 = x0 + 5.0f * static_cast<float>(w - 1), z1 = z0 + 5.0f * static_cast<float>(h - 1);
    const auto piece = [&](const char* kind, float x, float z, float heading) {
        place(kind, kind, {x, 0, z}, {0, heading, 0});
        ++pieces_;
    };
    // Two cells at each end are left to the curves: with x0 = 0 and w = 20, x runs from 10 to 85,
    // 16 straights a side. Below 5 cells a side gets none.
    for (float x = x0 + 10; x <= x1 - 10; x += 5) {
        piece("Railway_1x1", x, z0, 0);
        piece("Railway_1x1", x, z1, 0);
    }
    for (float z = z0 + 10; z <= z1 - 10; z += 5) {
        piece("Railway_1x1", x0, z, 90);
        piece("Railway_1x1", x1, z, 90);
    }
    // A curve spans two cells each way, so its centre lies on their shared edge, half a cell in
    // from the corner cell's centre.
    piece("Railway_2x2_curve", x0 + 2.5f, z0 + 2.5f, 0);
    piece("Railway_2x2_curve", x1 - 2.5f, z0 + 2.5f, 270);
    piece("Railway_2x2_curve", x1 - 2.5f, z1 - 2.5f, 180);
    piece("Railway_2x2_curve", x0 + 2.5f, z1 - 2.5f, 90);
}

void BenchLevel::layTrain(const std::string& family, fw::Vec3 at, float direction, int wagons, int color) {
    const float a = glm::radians(direction);
    const fw::Vec3 back(-std::cos(a), 0, -std::sin(a));
    // Vehicle 0 is the locomotive, so 3 wagons make four vehicles, 0, 5.5, 11 and 16.5 units back
    // from `at`.
    for (int i = 0; i <= wagons; ++i) {
        fw::GameObject& vehicle = place(i == 0 ? family : "wagon", family + "_" + std::to_string(i),
                                        at + back * (5.5f * static_cast<float>(i)), {270, 90 - direction, 0});
        vehicle.getComponent<TrainMovement>()->color = color;
    }
}

void BenchLevel::layRoadLoop(fw::Vec3 o) {
    // Offsets are symmetric about the loop's middle, (17.5, 17.5): curves 10 units away on both
    // axes, straights 15 on one.
    const struct {
        const char* kind;
        fw::Vec3 at;
        float heading;
    } roads[] = {
        {"Road_curve", {7.5f, 0, 7.5f}, 90},    {"Road_01", {17.5f, 0, 2.5f}, 0},
        {"Road_curve", {27.5f, 0, 7.5f}, 0},    {"Road_01", {32.5f, 0, 17.5f}, 90},
        {"Road_curve", {27.5f, 0, 27.5f}, 270}, {"Road_01", {17.5f, 0, 32.5f}, 180},
        {"Road_curve", {7.5f, 0, 27.5f}, 180},  {"Road_01", {2.5f, 0, 17.5f}, 270},
    };
    for (const auto& r : roads) {
        place(r.kind, r.kind, o + r.at, {0, r.heading, 0});
        ++pieces_;
    }
    const float y = 4.2439224f;  // a car's height on the road
    // Each car sits 2.2 units right of its road's centre line as it drives: z = 0.3 eastbound and
    // 4.7 westbound, about 2.5.
    for (const auto& [at, heading] : {std::pair{fw::Vec3(20, y, 0.3f), 90.0f},
                                      {fw::Vec3(14.5f, y, 0.3f), 90.0f},
                                      {fw::Vec3(17.5f, y, 4.7f), 270.0f},
                                      {fw::Vec3(34.7f, y, 17.5f), 0.0f}})
        place("Car", "car", o + at, {270, heading, 0});
}
