#pragma once
// What the track tests share: an engine that can load the asset scenes, a registry emptied for each
// test, helpers to lay pieces and bogies in code, and the track's geometry worked out again here, in
// double precision, from the layout rules alone (not from the pieces' own fields), to hold the
// followers' points against.

#include "engine/audio/AudioComponents.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneFiles.hpp"
#include "game/scenery/SceneryComponents.hpp"
#include "game/services/ServicesComponents.hpp"
#include "game/track/Railway.hpp"
#include "game/track/TrackComponents.hpp"
#include "game/track/TrainWheelsMove.hpp"
#include "game/track/ViasIndex.hpp"

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include <cmath>
#include <string>
#include <vector>

class TrackTest : public ::testing::Test {
protected:
    // One fixed step a frame of 0.02 s, at a target frame rate of 50: trains advance by the nominal
    // frame step, which is then the physics step too.
    static constexpr double kStep = 0.02;

    TrackTest() : files(FERROWICK_ASSET_DIR, registry) {
        ViasIndex::clearInstance();
        // The track scenes have cameras, ground and scenery as well as track, and trains.
        fw::registerRenderComponents(registry);
        fw::registerAudioComponents(registry);
        fw::registerPhysicsComponents(registry);
        registerServicesComponents(registry);  // a train's sound player
        registerTrackComponents(registry);
        registerSceneryComponents(registry);  // the board under the track scenes that have one
        engine.setSceneSource(&files);
        engine.time().setTargetFrameRate(50);
    }
    ~TrackTest() override {
        engine.clear();
        ViasIndex::clearInstance();
    }

    // A piece laid in code at a world position with a heading in degrees; it registers at the next
    // frame, as one loaded from a scene.
    template <class T>
    T& lay(const std::string& name, fw::Vec3 position, float headingDegrees = 0) {
        fw::GameObject& object = engine.createObject(name);
        object.setPosition(position);
        object.setEulerAngles({0, headingDegrees, 0});
        return object.addComponent<T>();
    }

    // A bogie object tagged as the pieces expect; `tipo_rueda` 0 is a front bogie.
    TrainWheelsMove& bogie(const std::string& name, fw::Vec3 position, int tipo_rueda = 0) {
        fw::GameObject& object = engine.createObject(name);
        object.setTag("trainpoint");
        object.setPosition(position);
        TrainWheelsMove& wheels = object.addComponent<TrainWheelsMove>();
        wheels.tipo_rueda = tipo_rueda;
        return wheels;
    }

    void frame() { engine.frame(kStep); }

    fw::ComponentRegistry registry;
    fw::SceneFiles files;
    fw::Engine engine;
};

// A piece that only journals its notifications, as "piece.enter(vehicle)" and "piece.exit(vehicle)".
class JournalRail : public Railway {
public:
    explicit JournalRail(std::vector<std::string>* journal) : journal_(journal) {}
    void OnTriggerEnterNew(fw::GameObject& other) override { note("enter", other); }
    void OnTriggerExitNew(fw::GameObject& other) override { note("exit", other); }

private:
    void note(const char* what, fw::GameObject& other) {
        journal_->push_back(gameObject().name() + "." + what + "(" + other.name() + ")");
    }
    std::vector<std::string>* journal_;
};

// --- the layout rules, in double precision ---

constexpr double kPi = 3.14159265358979323846;

// A uniform Catmull-Rom spline through `p` with mirrored end points, at t in [0, 1].
inline glm::dvec3 splineAt(const std::vector<glm::dvec3>& p, double t) {
    const int n = static_cast<int>(p.size());
    const double scaled = t * (n - 1);
    const int i = std::min(static_cast<int>(std::floor(scaled)), n - 2);
    const double u = scaled - i;
    const glm::dvec3 a = i == 0 ? 2.0 * p[0] - p[1] : p[i - 1];
    const glm::dvec3 b = p[i], c = p[i + 1];
    const glm::dvec3 d = i + 2 == n ? 2.0 * p[n - 1] - p[n - 2] : p[i + 2];
    // The cubic through b and c with tangents (c - a) / 2 and (d - b) / 2, in Hermite form.
    const double h00 = 2 * u * u * u - 3 * u * u + 1, h10 = u * u * u - 2 * u * u + u;
    const double h01 = -2 * u * u * u + 3 * u * u, h11 = u * u * u - u * u;
    return h00 * b + h10 * 0.5 * (c - a) + h01 * c + h11 * 0.5 * (d - b);
}

// The 26 control points of a ramp whose upper end cell is (x, y, z), heading `a` radians: one unit
// apart from 2.5 before the cell centre to 22.5 past it; flat for 4.4, down 11 over 16.2, flat on.
inline std::vector<glm::dvec3> rampControlPoints(int x, int y, int z, double a) {
    std::vector<glm::dvec3> points;
    for (int i = 0; i <= 25; ++i) {
        const double along = i - 2.5;
        double h = 11.0 * y + 4.4;
        if (i >= 21)
            h = 11.0 * (y - 1) + 4.4;
        else if (i >= 5)
            h = 11.0 * y + 4.4 - (i - 4.4) * 11.0 / 16.2;
        points.emplace_back(5.0 * x + along * std::cos(a), h, 5.0 * z - along * std::sin(a));
    }
    return points;
}

// Centre of a quarter curve placed at `origin` (the corner its cells share) with heading `a`: 7.5
// units from the origin, on the diagonal away from the corner the arc bends round.
inline glm::dvec3 curveCentre(fw::Vec3 origin, double a) {
    return {origin.x + 7.5 * std::cos(kPi / 4 - a), 0, origin.z + 7.5 * std::sin(kPi / 4 - a)};
}
