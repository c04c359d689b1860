#pragma once
// The wheels of one side of a train vehicle, rolled by the way the vehicle covers, and on a locomotive the
// connecting rod, the swinging rod and the piston that go with them, plus the brake sparks. The
// train controller writes `linear_speed` every physics step, fires `GoSparks` when it starts to
// brake and `Burn` when it derails.
//
// The rods follow anchor objects placed on the wheels (children of a wheel, so they go round with
// it): the connecting rod takes its anchor's position, the swinging rod takes its anchor's position
// and tilts towards the piston, and the piston slides with its anchor at the height it had at the
// start.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace fw {
class ParticleSystem;
}

class WheelMovement : public fw::Component {
public:
    float linear_speed = 0;  // the vehicle's speed, units per second
    float wheel_radius = 1;  // degrees a wheel turns per unit travelled
    bool inverse_movement = false;
    fw::Ref<fw::GameObject> wheel_fr, wheel_br;
    fw::Ref<fw::GameObject> biela_br, biela_br_anchor;
    fw::Ref<fw::GameObject> biela_br_rot, biela_br_rot_anchor;
    fw::Ref<fw::GameObject> piston, piston_anchor;
    float biela_rot_length = 0;  // units, measured at the start
    float piston_y = 0;          // world height, measured at the start
    float biela_rot_y = 0;       // world height of the swinging rod now
    bool is_wagon = false;       // only wheels: no rods, piston or sparks
    fw::Ref<fw::ParticleSystem> sparks;
    float inverter_factor = 1;
    fw::Vec3 last_position{0, 0, 0};              // where this side was at the last frame
    static constexpr float kMaxRollPerFrame = 5;  // units: one cell; farther is a jump, not a roll

    void start() override;
    void update() override;
    // Restarts the brake sparks (a wagon side has none).
    virtual void GoSparks();
    // The burnt look on both wheels.
    virtual void Burn();
};
