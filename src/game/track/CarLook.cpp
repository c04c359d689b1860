/*
 * Assembles a car from simple solids in four era styles. Each part is laid out by its own function
 * in an upright frame, and build turns the finished part into the model frame in one place, so the
 * layout code never deals with that turn. On waking, one era is chosen and used for the shell, the
 * trim and both axles. The functions share the wheel measurements, so mudguards and wheels must be
 * changed together.
 */
#include "game/track/CarLook.hpp"

#include "game/look/ModelKit.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace {

using fw::Color;
using fw::Vec3;

// Laid out with +y up and +z forward (the road at y = -0.544), then turned into the model frame.
const fw::Mat4 kToModel = glm::mat4_cast(fw::quatFromEuler({90, 0, 0}));
const Color kWhite{1, 1, 1, 1};

// Wheel centre less radius is -0.12 - 0.42 = -0.54, which puts the tyres on the road at -0.544 to
// within 0.004.
constexpr float kAxle = 1.3f, kWheelOut = 0.9f, kWheelY = -0.12f, kWheelRadius = 0.42f, kTyre = 0.3f;

// Only surfaces that take the car's paint belong here; anything with a colour of its own goes into
// trim, because the paint is applied to this whole part.
void body(ModelKit& k, Era era) {
    switch (era) {
        case Era::Industrial:
            k.box({0, 0.12f, -0.2f}, {1.6f, 0.6f, 3.2f}, kWhite)
                .box({0, 0.2f, 1.35f}, {1.1f, 0.5f, 1.1f}, kWhite)
                .box({0, 0.85f, -0.55f}, {1.56f, 0.86f, 1.9f}, kWhite);
            break;
        case Era::FarWest:
            k.box({0, 0.2f, 1.35f}, {1.1f, 0.5f, 1.1f}, kWhite)
                .box({0, 0.65f, 0.2f}, {1.7f, 1.3f, 1.2f}, kWhite)
                .box({0, 1.34f, 0.2f}, {1.8f, 0.08f, 1.3f},
                     kWhite);  // the cab's roof: painted, seen from above
            break;
        case Era::Modern:
            // The roof is a separate slab from y = 0.94 to 1.02. The glass block in trim reaches
            // up to 0.96, so the two overlap slightly and leave no gap.
            k.box({0, 0.08f, 0}, {1.9f, 0.56f, 4.0f}, kWhite)
                .box({0, 0.98f, -0.35f}, {1.66f, 0.08f, 1.9f}, kWhite);
            break;
        case Era::Future:
            k.box({0, 0.1f, 0}, {1.9f, 0.5f, 3.8f}, kWhite)
                .box({0, 0.85f, -1.5f}, {0.08f, 0.5f, 0.6f}, kWhite);
            break;
    }
}

void trim(ModelKit& k, Era era) {
    const Palette& p = EraStyle::palette(era);
    const Color brass{0.86f, 0.7f, 0.32f, 1}, lamp{1.0f, 0.96f, 0.78f, 1}, red{0.85f, 0.1f, 0.08f, 1};
    const Color black{0.1f, 0.1f, 0.11f, 1};
    switch (era) {
        case Era::Industrial:
            k.box({0, 1.32f, -0.55f}, {1.66f, 0.08f, 2.0f}, black);
            // Glass is a block slightly wider than the cab, 1.6 against 1.56, so it stands 0.02
            // proud on each side and shows as windows without openings in the shell.
            k.box({0, 0.95f, -0.4f}, {1.6f, 0.4f, 1.7f}, p.glass);
            // The underside is at 0.34 - 0.04 = 0.30, exactly the top of a tyre (-0.12 + 0.42),
            // and the 0.38 width covers the 0.3 tyre.
            for (float x : {-kWheelOut, kWheelOut})
                for (float z : {-kAxle, kAxle}) k.box({x, 0.34f, z}, {0.38f, 0.08f, 0.95f}, black);
            k.box({0, 0.25f, 1.92f}, {0.9f, 0.6f, 0.08f}, brass);
            for (float x : {-0.6f, 0.6f}) k.box({x, 0.5f, 1.8f}, {0.22f, 0.22f, 0.18f}, lamp);
            break;
        case Era::FarWest:
            k.box({0, -0.05f, 0}, {1.7f, 0.3f, 3.9f}, black);
            k.box({0, 0.35f, -1.15f}, {1.8f, 0.5f, 1.7f}, p.wood);
            k.box({0, 0.68f, -1.15f}, {1.4f, 0.3f, 1.3f}, {0.86f, 0.74f, 0.4f, 1});  // a bale of hay
            k.box({0, 0.95f, 0.25f}, {1.72f, 0.45f, 1.0f}, p.glass);
            k.box({0, 0.25f, 1.92f}, {0.9f, 0.6f, 0.08f}, brass);
            for (float x : {-0.6f, 0.6f}) k.box({x, 0.5f, 1.8f}, {0.22f, 0.22f, 0.18f}, lamp);
            // Front axle only: the plank bed, from z = -2.0 to -0.3, already reaches over the rear
            // one.
            for (float x : {-kWheelOut, kWheelOut}) k.box({x, 0.34f, kAxle}, {0.38f, 0.08f, 0.95f}, black);
            break;
        case Era::Modern:
            k.box({0, 0.66f, -0.3f}, {1.7f, 0.6f, 2.2f}, p.glass);
            for (float z : {-2.02f, 2.02f}) k.box({0, -0.12f, z}, {1.92f, 0.2f, 0.12f}, black);
            k.box({0, 0.1f, 2.005f}, {0.8f, 0.12f, 0.04f}, black);
            for (float x : {-0.62f, 0.62f}) k.box({x, 0.18f, 2.0f}, {0.36f, 0.14f, 0.06f}, lamp);
            for (float x : {-0.66f, 0.66f}) k.box({x, 0.2f, -2.0f}, {0.3f, 0.14f, 0.06f}, red);
            break;
        case Era::Future:
            // Turned about x, the cylinder's 2.4 length runs along the car and its 0.9 becomes the
            // height.
            k.cylinder({0, 0.55f, -0.2f}, {1.5f, 2.4f, 0.9f}, p.glass, {90, 0, 0}, 10);
            k.box({0, 0.2f, 1.91f}, {1.7f, 0.08f, 0.04f}, p.light);
            k.box({0, 0.2f, -1.91f}, {1.7f, 0.08f, 0.04f}, red);
            k.box({0, -0.1f, 0}, {1.94f, 0.05f, 3.0f}, p.light);
            break;
    }
}

// The two wheels of an axle about the axle's own origin: tyre, wall and a hub cap in the era's
// metal, the outer faces outwards.
void axle(ModelKit& k, Era era) {
    const Palette& p = EraStyle::palette(era);
    const Color tyre{0.13f, 0.13f, 0.14f, 1};
    const Color cap = era == Era::Future   ? p.light
                      : era == Era::Modern ? p.metal
                                           : Color{0.86f, 0.7f, 0.32f, 1};
    // One wheel is built facing +x and its mirror image serves the other side. Mirroring comes
    // before the shift to 0.9 out, while the wheel is still centred on the axle.
    ModelKit one;
    // Ten sides put the corners 36 degrees apart, so 18 is half a side.
    const Vec3 alongX{18, 0, -90};  // the axle along x, a corner of the ten-sided tyre on the road
    const float d = 2 * kWheelRadius;
    one.tube(ModelKit::placement({0, 0, 0}, {d, kTyre, d}, alongX), tyre, 10);
    one.ring(ModelKit::placement({kTyre / 2, 0, 0}, {d, 1, d}, alongX), tyre, 10);
    // The cap sits 0.005 outside the tyre wall, since two faces in the same plane would flicker.
    one.ring(ModelKit::placement({kTyre / 2 + 0.005f, 0, 0}, {d * 0.5f, 1, d * 0.5f}, alongX), cap, 8);
    fw::Mesh mirrored = one.mesh;
    ModelKit::mirrorX(mirrored);
    k.add(one.mesh, glm::translate(fw::Mat4(1), Vec3(kWheelOut, kWheelY, 0)));
    k.add(mirrored, glm::translate(fw::Mat4(1), Vec3(-kWheelOut, kWheelY, 0)));
}

}  // namespace

const std::vector<std::string>& CarLook::parts() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::vector<std::string> names{"body", "trim", "axle"};
    return names;
}

fw::Mesh CarLook::build(const std::string& part, Era era) {
    ModelKit k;
    if (part == "body")
        body(k, era);
    else if (part == "trim")
        trim(k, era);
    else if (part == "axle")
        axle(k, era);
    fw::Mesh model;
    model.append(k.mesh, kToModel);
    return model;
}

void CarLook::awake() {
    // Asked once and passed to each part, so a car cannot mix eras. This happens on waking because
    // CarMovement::start later paints the first renderer it finds, which has to be the shell.
    const Era chosen = style();
    showOn("body", build("body", chosen));
    showOn("trim", build("trim", chosen));
    for (const char* axle : {"TrainPointDel", "TrainPointTras"}) showOn(axle, build("axle", chosen));
}
