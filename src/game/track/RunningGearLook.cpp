#include "game/track/RunningGearLook.hpp"

#include "engine/core/Engine.hpp"
#include "game/look/ModelKit.hpp"
#include "game/track/WheelMovement.hpp"

namespace {

using fw::Color;
using fw::Vec3;

// The layout of the side templates: the wheels' sizes are what their turn rates are worked out
// from (degrees per unit travelled = 360 / (2 pi r)), the crank where the rods' anchors sit.
constexpr float kSteamRadius = 0.42f, kSteamWidth = 0.16f;
constexpr float kUnitRadius = 0.35f, kUnitWidth = 0.14f;
constexpr float kCrankRadius = 0.294f, kCrankOutboard = 0.112f, kWheelBase = 1.8f;
constexpr float kSwingLength = 1.0f;
// Out from the pin: the coupling rod next to the wheel, the swinging rod outside it.
constexpr float kCouplingOut = 0.03f, kSwingOut = 0.09f;

// Shapes turned so that their own y (a tube's axis, a ring's face) lies along +x: an axle; turned
// on about it by half a tenth of a turn, so that a ten-sided tyre stands on a corner, on the rail.
const Vec3 kAlongX{18, 0, -90};

struct GearColors {
    Color centre, tyre, hub, rod;
};

GearColors colorsOf(const std::string& gear, Era era) {
    const Palette& p = EraStyle::palette(era);
    const Color steel{0.74f, 0.75f, 0.78f, 1}, tyre{0.5f, 0.5f, 0.52f, 1};
    if (gear == "steam") {
        switch (era) {
            case Era::FarWest:  // bright red centres and brass, as the old showpieces
                return {{0.72f, 0.16f, 0.1f, 1}, tyre, {0.85f, 0.68f, 0.28f, 1}, steel};
            case Era::Modern:
                return {{0.12f, 0.12f, 0.13f, 1}, tyre, {0.86f, 0.86f, 0.84f, 1}, steel};
            case Era::Future:
                return {{0.9f, 0.91f, 0.93f, 1}, {0.3f, 0.32f, 0.36f, 1}, p.light, steel};
            default:  // soot-dark red, the works' colour
                return {{0.48f, 0.12f, 0.09f, 1}, tyre, {0.8f, 0.7f, 0.4f, 1}, steel};
        }
    }
    switch (era) {
        case Era::FarWest:
            return {{0.42f, 0.16f, 0.1f, 1}, tyre, {0.3f, 0.28f, 0.26f, 1}, steel};
        case Era::Future:
            return {{0.88f, 0.9f, 0.92f, 1}, p.light, {0.3f, 0.32f, 0.36f, 1}, steel};
        default:
            return {{0.17f, 0.17f, 0.18f, 1}, tyre, {0.55f, 0.56f, 0.58f, 1}, steel};
    }
}

// A short round boss or pin along x from x0 to x1 with its outer end capped.
void pin(ModelKit& k, float x0, float x1, float y, float z, float diameter, Color c) {
    k.tube(ModelKit::placement({(x0 + x1) / 2, y, z}, {diameter, x1 - x0, diameter}, kAlongX), c, 6, false,
           true);
}

// A wheel about its own axle (x), the outer face at +x. Spoked wheels show their turn by their
// spokes, disc wheels by a painted bar across the disc.
void wheel(ModelKit& k, float r, float w, int spokes, const GearColors& c) {
    const float d = 2 * r, face = w / 2;
    k.tube(ModelKit::placement({0, 0, 0}, {d, w, d}, kAlongX), c.tyre, 10);
    if (spokes > 0) {
        const float rim = 0.8f;  // inside of the rim, a share of the radius
        k.ring(ModelKit::placement({face, 0, 0}, {d, 1, d}, kAlongX), c.centre, 10, rim / 2);
        k.tube(ModelKit::placement({0, 0, 0}, {d * rim, w * 0.9f, d * rim}, kAlongX), c.centre, 10, true);
        for (int i = 0; i < spokes / 2; ++i)
            k.box({0, 0, 0}, {w * 0.55f, 0.055f, d * rim}, c.centre, {180.0f * i / (spokes / 2), 0, 0});
    } else {
        const float tyre = 0.84f;  // the disc inside the tyre's face
        k.ring(ModelKit::placement({face, 0, 0}, {d, 1, d}, kAlongX), c.tyre, 10, tyre / 2);
        k.ring(ModelKit::placement({face, 0, 0}, {d * tyre, 1, d * tyre}, kAlongX), c.centre, 10);
        k.box({face, 0, 0}, {0.02f, 0.08f, d * tyre * 0.8f}, c.hub);
    }
    pin(k, face - 0.02f, face + 0.05f, 0, 0, d * 0.24f, c.hub);
}

fw::Mesh steamWheel(Era era) {
    const GearColors c = colorsOf("steam", era);
    ModelKit k;
    // A future engine rolls on disc centres; the far west's have more, finer spokes.
    const int spokes = era == Era::Future ? 0 : era == Era::FarWest ? 12 : 8;
    wheel(k, kSteamRadius, kSteamWidth, spokes, c);
    // The crank pin, reaching out through both rods' ends, and the balance weight across from it.
    pin(k, kSteamWidth / 2, kCrankOutboard + kSwingOut + 0.04f, 0, kCrankRadius, 0.075f, c.rod);
    k.box({kSteamWidth / 2 - 0.02f, 0, -kCrankRadius * 0.75f}, {kSteamWidth * 0.55f, 0.24f, 0.13f}, c.centre);
    return std::move(k.mesh);
}

fw::Mesh unitWheel(const std::string& gear, Era era) {
    ModelKit k;
    // Early wagons run on light spoked wheels, the rest on discs.
    const bool spoked = gear == "wagon" && (era == Era::Industrial || era == Era::FarWest);
    wheel(k, kUnitRadius, kUnitWidth, spoked ? 6 : 0, colorsOf(gear, era));
    return std::move(k.mesh);
}

// A flat rod along y from 0 to `length` at x `out`, with a round boss at each end.
fw::Mesh rodAlongY(float length, float out, Color c) {
    ModelKit k;
    k.box({out, length / 2, 0}, {0.05f, length, 0.09f}, c);
    for (float y : {0.0f, length}) pin(k, out - 0.03f, out + 0.03f, y, 0, 0.13f, c);
    return std::move(k.mesh);
}

}  // namespace

fw::Mesh RunningGearLook::build(const std::string& name, const std::string& kind, Era era) {
    if (name == "wheel") return kind == "steam" ? steamWheel(era) : unitWheel(kind, era);
    if (kind != "steam") return {};
    const GearColors c = colorsOf(kind, era);
    if (name == "coupling_rod") return rodAlongY(kWheelBase, kCouplingOut, c.rod);
    if (name == "swing_rod") {
        // Along the rod's own -z, towards its end: a quarter turn back about x takes y there.
        fw::Mesh m;
        m.append(rodAlongY(kSwingLength, kSwingOut, c.rod), glm::mat4_cast(fw::quatFromEuler({-90, 0, 0})));
        return m;
    }
    if (name == "piston") {  // the crosshead at the rod's end, its piston rod running back
        ModelKit k;
        k.box({kSwingOut, 0, 0}, {0.1f, 0.24f, 0.16f}, ModelKit::shade(c.rod, -0.25f));
        k.tube(ModelKit::placement({kSwingOut, 0.27f, 0}, {0.06f, 0.3f, 0.06f}, {0, 0, 0}), c.rod, 6);
        return std::move(k.mesh);
    }
    return {};
}

const std::vector<std::string>& RunningGearLook::gears() {
    static const std::vector<std::string> names{"steam", "unit", "wagon"};
    return names;
}

const std::vector<std::string>& RunningGearLook::parts() {
    static const std::vector<std::string> names{"wheel", "coupling_rod", "swing_rod", "piston"};
    return names;
}

void RunningGearLook::awake() {
    WheelMovement* side = getComponent<WheelMovement>();
    if (!side) {
        engine().log().warning("RunningGearLook: no WheelMovement on " + gameObject().name());
        return;
    }
    const Era chosen = style();
    if (left && !mirrored_) {
        // The left side is the right one turned half round about the vehicle's length, so that the
        // rods run outside its wheels too: the parts' places are reflected across the side's
        // middle and the wheels, the coupling rod and the crosshead turned half round, keeping the
        // right side's models (and so drawn in the same runs); the wheels' own axles then point
        // inwards, so they turn the other way to roll with the vehicle, and the side's crank pins
        // run half a turn from the right side's. The swinging rod, whose turn the wheel animation
        // sets, gets a reflected model instead.
        for (const auto& child : gameObject().children()) {
            fw::Vec3 at = child->localPosition();
            at.x = -at.x;
            child->setLocalPosition(at);
        }
        const fw::Quat halfRound = fw::quatFromEuler({0, 180, 0});
        for (fw::GameObject* part :
             {side->wheel_fr.get(), side->wheel_br.get(), side->biela_br.get(), side->piston.get()})
            if (part) part->setLocalRotation(halfRound * part->localRotation());
        side->inverse_movement = !side->inverse_movement;
        mirrored_ = true;
    }
    const std::pair<fw::GameObject*, const char*> pieces[] = {
        {side->wheel_fr.get(), "wheel"},        {side->wheel_br.get(), "wheel"},
        {side->biela_br.get(), "coupling_rod"}, {side->biela_br_rot.get(), "swing_rod"},
        {side->piston.get(), "piston"},
    };
    for (const auto& [object, name] : pieces) {
        if (!object) continue;
        fw::Mesh mesh = build(name, gear, chosen);
        if (mesh.positions.empty()) continue;
        if (left && object == side->biela_br_rot.get()) ModelKit::mirrorX(mesh);
        show(*object, std::move(mesh));
    }
}
