// The era models of the moving vehicles and the cows: the rods of a steam engine stay on its crank
// pins as it runs (the pins worked out here from each wheel's turn and the side's layout), a car's
// shell wears the paint its controller picks, and every part builds in every era, wound outwards,
// within the triangles the earlier stand-in models took.

#include "LookFixture.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "game/look/ModelKit.hpp"
#include "game/look/ModelLook.hpp"
#include "game/track/CarLook.hpp"
#include "game/track/CarMovement.hpp"
#include "game/track/CowLook.hpp"
#include "game/track/RunningGearLook.hpp"
#include "game/track/TrainMovement.hpp"
#include "game/track/WheelMovement.hpp"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <set>

namespace {

constexpr Era kEras[] = {Era::Industrial, Era::FarWest, Era::Modern, Era::Future};

struct Box {
    fw::Vec3 min{1e9f}, max{-1e9f};
    fw::Vec3 mid() const { return (min + max) * 0.5f; }
};
Box bounds(const fw::Mesh& mesh) {
    Box b;
    for (fw::Vec3 p : mesh.positions) b.min = glm::min(b.min, p), b.max = glm::max(b.max, p);
    return b;
}
const fw::Mesh& drawn(const fw::GameObject& object) {
    const fw::MeshRenderer* renderer = object.getComponent<fw::MeshRenderer>();
    if (!renderer || !renderer->meshData) throw std::runtime_error("no model on " + object.name());
    return *renderer->meshData;
}

// Triangles drawn under `root` (hidden renderers and inactive objects draw none).
int triangles(const fw::GameObject& root) {
    int n = 0;
    for (const fw::MeshRenderer* r : root.getComponentsInChildren<fw::MeshRenderer>()) {
        if (!r->visible) continue;
        const fw::Mesh mesh = r->meshData ? *r->meshData : fw::Mesh::primitive(r->mesh);
        n += static_cast<int>(mesh.indices.size() / 3);
    }
    return n;
}

// --- the rods on the crank pins ---

using RunningGear = LookTest;

TEST_F(RunningGear, TheRodsEndsStayOnTheCrankPinsAsTheWheelsTurn) {
    load("vehicles", 1);
    fw::GameObject& engineCar = object("steam");
    const TrainMovement& train = *engineCar.getComponent<TrainMovement>();
    struct Side {
        WheelMovement* gear;
        float outward;  // +1 on the right (+x of the vehicle), -1 on the left
        fw::Quat rest;  // the wheels' turn at rest in the side's frame
        float turned = 0, last = 0;
    };
    // The left side is the right one turned half round about the vehicle's length (its y).
    Side sides[] = {{train.wheelsRight.get(), 1, fw::Quat(1, 0, 0, 0)},
                    {train.wheelsLeft.get(), -1, glm::angleAxis(3.14159265f, fw::Vec3(0, 1, 0))}};
    // The side's layout: driving wheels 0.42 in radius with their axles 0.9 ahead of and behind the
    // side's middle; each crank pin 0.294 from its axle, straight above it at rest on the right (so
    // below it on the left), 0.112 outboard.
    const float pinRadius = 0.294f, pinOut = 0.112f, wheelFace = 0.85f + 0.08f;
    const fw::Vec3 frontAxle(0, -0.9f, 0.42f), rearAxle(0, 0.9f, 0.42f);

    // How far a wheel has turned from rest about its own axle.
    const auto turnOf = [](const fw::GameObject& wheel, const Side& s) {
        const fw::Quat q = glm::inverse(s.rest) * wheel.localRotation();
        EXPECT_LT(std::abs(q.y) + std::abs(q.z), 1e-4f) << "a wheel turns about its own axle only";
        return 2 * std::atan2(q.x, q.w);
    };
    for (int frame = 0; frame < 180; ++frame) {
        runtime->frame(1.0 / 60);
        // Both sides roll the same way: the left wheels' own axles point the other way.
        EXPECT_NEAR(std::remainder(turnOf(*sides[0].gear->wheel_fr, sides[0]) +
                                       turnOf(*sides[1].gear->wheel_fr, sides[1]),
                                   2 * 3.14159265f),
                    0, 1e-3f);
        for (Side& s : sides) {
            SCOPED_TRACE((s.outward > 0 ? "right, frame " : "left, frame ") + std::to_string(frame));
            const WheelMovement& gear = *s.gear;
            const fw::GameObject& side = gear.gameObject();
            const auto pinAt = [&](const fw::GameObject& wheel, fw::Vec3 axle) {
                const fw::Quat turn = glm::angleAxis(turnOf(wheel, s), fw::Vec3(1, 0, 0));
                return side.transformPoint(axle + s.rest * (turn * fw::Vec3(pinOut, 0, pinRadius)));
            };
            const fw::Vec3 front = pinAt(*gear.wheel_fr, frontAxle), rear = pinAt(*gear.wheel_br, rearAxle);
            const float angle = turnOf(*gear.wheel_fr, s);
            s.turned += std::abs(std::remainder(angle - s.last, 2 * 3.14159265f));
            s.last = angle;

            // A rod's ends lie on its pins: its model reaches past each pin by the same short way
            // (the round boss about the pin), along the rod and no further across it. The coupling
            // rod runs along its own y.
            const auto onPins = [](float near, float far, float min, float max, const char* what) {
                EXPECT_NEAR(near - min, max - far, 2e-3f) << what;
                EXPECT_GT(near - min, 0.04f) << what;
                EXPECT_LT(near - min, 0.08f) << what;
            };
            const fw::GameObject& coupling = *gear.biela_br;
            const Box rod = bounds(drawn(coupling));
            const fw::Vec3 f = coupling.inverseTransformPoint(front),
                           r = coupling.inverseTransformPoint(rear);
            onPins(f.y, r.y, rod.min.y, rod.max.y, "coupling rod");
            ASSERT_NEAR(f.z, rod.mid().z, 2e-3f);
            ASSERT_NEAR(r.z, rod.mid().z, 2e-3f);

            // The swinging rod runs along its own -z from the front pin to the crosshead, which
            // keeps the height it started at, 0.714 over the rails.
            const fw::GameObject& swing = *gear.biela_br_rot;
            const Box arm = bounds(drawn(swing));
            const fw::Vec3 p = gear.piston->position();
            ASSERT_NEAR(p.y, 4.4f + 0.714f, 1e-4f);
            const fw::Vec3 at = swing.inverseTransformPoint(front), to = swing.inverseTransformPoint(p);
            onPins(-at.z, -to.z, -arm.max.z, -arm.min.z, "swinging rod");
            ASSERT_NEAR(at.y, arm.mid().y, 2e-3f);
            ASSERT_NEAR(to.y, arm.mid().y, 2e-3f);
            ASSERT_NEAR(glm::distance(front, p), 1.0f, 5e-3f) << "the rod keeps its length";

            // Both rods run outside the wheels' outer faces, on the left side as on the right.
            for (const fw::GameObject* part : {&coupling, &swing}) {
                const Box b = bounds(drawn(*part));
                for (fw::Vec3 corner : {b.min, b.max}) {
                    const fw::Vec3 v = engineCar.inverseTransformPoint(part->transformPoint(corner));
                    ASSERT_GT(v.x * s.outward, wheelFace) << part->name();
                }
            }
        }
    }
    EXPECT_GT(train.vel_act, 2) << "the engine got going";
    for (const Side& s : sides) EXPECT_GT(s.turned, 2 * 3.14159265f) << "the wheels went round at least once";
}

// --- the car's paint ---

using CarPaint = LookTest;

TEST_F(CarPaint, EachCarsShellWearsOneOfItsPaintsAndTheTrimKeepsItsOwnColours) {
    load("vehicles", 2);
    std::set<std::string> worn;
    const auto cars = runtime->engine().findObjectsOfType<CarMovement>();
    ASSERT_EQ(cars.size(), 8u);
    for (const CarMovement* car : cars) {
        SCOPED_TRACE(car->gameObject().name());
        const fw::GameObject& body = *car->gameObject().findChild("body");
        const fw::MeshRenderer& shell = *body.getComponent<fw::MeshRenderer>();
        // The shell is the car's first renderer, the one the controller paints, and is modelled in
        // white, so what is drawn is the paint itself.
        ASSERT_EQ(car->gameObject().getComponentInChildren<fw::MeshRenderer>(true), &shell);
        const fw::Mesh& model = drawn(body);
        ASSERT_GT(model.indices.size(), 36u) << "more than a box";
        // (No vertex colours at all is white too.)
        for (const fw::Color& c : model.colors) ASSERT_EQ(c, (fw::Color{1, 1, 1, 1}));
        const fw::Color paint = shell.material.color();
        bool found = false;
        for (const fw::Material& m : car->pinturas) found = found || m.color() == paint;
        EXPECT_TRUE(found);
        worn.insert(std::to_string(paint.r) + "," + std::to_string(paint.g) + "," + std::to_string(paint.b));

        // Windows, lamps and bumpers are not painted over, and the shell spans the car.
        const fw::GameObject& trim = *car->gameObject().findChild("trim");
        EXPECT_EQ(trim.getComponent<fw::MeshRenderer>()->material.color(), (fw::Color{1, 1, 1, 1}));
        std::set<float> tones;
        for (const fw::Color& c : drawn(trim).colors) tones.insert(c.r + 2 * c.g + 4 * c.b);
        EXPECT_GE(tones.size(), 3u);
        const Box span = bounds(model);
        EXPECT_GT(span.max.x - span.min.x, 1.5f);
        EXPECT_GT(span.max.y - span.min.y, 2.0f) << "along the car";
        // A wheel pair on each axle, 0.9 out and 0.3 wide (hub caps a hair proud), reaching down to
        // the road 0.544 below the car's origin.
        for (const char* axle : {"TrainPointDel", "TrainPointTras"}) {
            const Box wheels = bounds(drawn(*car->gameObject().findChild(axle)));
            EXPECT_NEAR(wheels.min.z, -0.544f, 0.01f) << axle;
            EXPECT_NEAR(wheels.max.x - wheels.min.x, 2 * 0.9f + 0.3f, 0.02f);
        }
    }
    EXPECT_GE(worn.size(), 2u) << "eight cars, six paints: not all alike";
}

// --- every era ---

using EveryEra = LookTest;

// Every triangle is wound as the engine's own box and cylinder are (counter-clockwise seen from
// outside in its left-handed sense: the right-handed cross product of its edges points in), so
// that none would be culled from outside; and a vertex colour, when there are any, on every corner.
void expectWoundOutwards(const fw::Mesh& mesh, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_FALSE(mesh.positions.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_TRUE(mesh.colors.empty() || mesh.colors.size() == mesh.positions.size());
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        ASSERT_LT(std::max({a, b, c}), mesh.positions.size());
        const fw::Vec3 face =
            glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        ASSERT_LT(glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]), 0)
            << "triangle " << i / 3;
    }
}

TEST_F(EveryEra, EveryPartBuildsWoundOutwardsAndTheErasDiffer) {
    for (const std::string& gear : RunningGearLook::gears())
        for (const std::string& part : RunningGearLook::parts()) {
            for (Era era : kEras) {
                const fw::Mesh mesh = RunningGearLook::build(part, gear, era);
                if (gear != "steam" && part != "wheel") {
                    EXPECT_TRUE(mesh.positions.empty()) << gear << " has no " << part;
                    continue;
                }
                expectWoundOutwards(mesh, gear + " " + part + " " + EraStyle::name(era));
                fw::Mesh left = mesh;
                ModelKit::mirrorX(left);
                expectWoundOutwards(left, "left " + gear + " " + part + " " + EraStyle::name(era));
            }
        }
    for (Era era : kEras) {
        for (const std::string& part : CarLook::parts())
            expectWoundOutwards(CarLook::build(part, era), "car " + part + " " + EraStyle::name(era));
        for (const std::string& part : CowLook::parts())
            expectWoundOutwards(CowLook::build(part, era), "cow " + part + " " + EraStyle::name(era));
    }
    // Each era has a car and a steam wheel of its own shape.
    for (Era a : kEras)
        for (Era b : kEras) {
            if (a >= b) continue;
            SCOPED_TRACE(EraStyle::name(a) + " and " + EraStyle::name(b));
            EXPECT_NE(CarLook::build("body", a).positions, CarLook::build("body", b).positions);
            EXPECT_NE(RunningGearLook::build("wheel", "steam", a).colors,
                      RunningGearLook::build("wheel", "steam", b).colors);
        }
}

// The templates as a scene places them, each model built in `era`: made under a sleeping holder so
// that the era is set before the looks wake.
fw::GameObject& spawn(fw::Engine& engine, const std::string& name, Era era) {
    fw::GameObject& holder = engine.createObject(name + "_" + EraStyle::name(era));
    holder.setActive(false);
    fw::GameObject* made = engine.instantiate(name, &holder);
    if (!made) throw std::runtime_error("no template " + name);
    for (ModelLook* look : made->getComponentsInChildren<ModelLook>(true)) look->era = EraStyle::name(era);
    holder.setActive(true);
    return *made;
}

TEST_F(EveryEra, TheTemplatesBuildTheirModelsInEachEraWithinTheEarlierTriangleCounts) {
    load("vehicles", 1);
    fw::Engine& engine = runtime->engine();
    // Drawn triangles of the earlier stand-ins: sphere wheels and box rods, box-and-cylinder cars
    // and cows.
    struct Budget {
        const char* name;
        int before;
    };
    const Budget gear[] = {{"locomotive", 1016},
                           {"locomotive_mod", 944},
                           {"locomotive_ave", 944},
                           {"locomotive_fut", 944},
                           {"wagon", 944}};
    for (Era era : kEras) {
        SCOPED_TRACE(EraStyle::name(era));
        for (const Budget& b : gear) {
            fw::GameObject& vehicle = spawn(engine, b.name, era);
            int drawnTriangles = 0;
            for (const char* sideName : {"wheels_right", "wheels_left"}) {
                const fw::GameObject& side = *vehicle.findChild(sideName);
                const WheelMovement& wheels = *side.getComponent<WheelMovement>();
                const fw::Mesh wheel =
                    RunningGearLook::build("wheel", side.getComponent<RunningGearLook>()->gear, era);
                for (const fw::GameObject* part : {wheels.wheel_fr.get(), wheels.wheel_br.get()})
                    EXPECT_EQ(drawn(*part).colors, wheel.colors) << b.name << " " << sideName;
                drawnTriangles += triangles(side);
            }
            EXPECT_LE(drawnTriangles, b.before) << b.name;
        }
        fw::GameObject& car = spawn(engine, "Car", era);
        EXPECT_EQ(drawn(*car.findChild("trim")).colors, CarLook::build("trim", era).colors);
        EXPECT_LE(triangles(car), 306);
        fw::GameObject& cow = spawn(engine, "Cow", era);
        runtime->frame(1.0 / 60);  // the cow's editor shadow goes at its first frame
        EXPECT_LE(triangles(cow), 1192);
        for (const std::string& part : CowLook::parts())
            EXPECT_EQ(drawn(*cow.findChild(part)).colors, CowLook::build(part, era).colors) << part;
    }
}

}  // namespace
