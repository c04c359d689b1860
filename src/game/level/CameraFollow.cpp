/*
 * Eases a camera's heading and height towards those of its target, then rebuilds its position from
 * the result. The horizontal distance is not eased, so it is exact on each frame.
 */
#include "game/level/CameraFollow.hpp"

#include "engine/core/Engine.hpp"

#include <algorithm>
#include <cmath>

void CameraFollow::lateUpdate() {
    if (!target) return;
    fw::GameObject& self = gameObject();
    const float dt = static_cast<float>(engine().time().deltaTime());
    const float wantedYaw = target->heading();
    const float wantedHeight = target->position().y + height;
    const float currentYaw = self.heading();
    const float currentHeight = self.position().y;

    float d = wantedYaw - currentYaw;
    // Brings the difference into one turn, and the next line picks the shorter way: from 350 to 10
    // degrees, -340 becomes 20.
    d = std::clamp(d - 360 * std::floor(d / 360), 0.0f, 360.0f);
    if (d > 180) d -= 360;
    // The factor is held to 1 so that a long frame cannot overshoot. With damping 3 and a 0.02 s
    // frame, 6% of the gap is closed.
    const float yaw = currentYaw + d * std::clamp(rotationDamping * dt, 0.0f, 1.0f);
    const float y =
        currentHeight + (wantedHeight - currentHeight) * std::clamp(heightDamping * dt, 0.0f, 1.0f);

    const float a = yaw * 0.017453292f;
    const fw::Vec3 forward{std::sin(a), 0, std::cos(a)};
    fw::Vec3 at = target->position() - forward * distance;
    // `forward` is level, so the eased height has to be put in separately.
    at.y = y;
    self.setPosition(at);
    // Must follow setPosition(), since the view direction depends on the new place.
    self.lookAt(target->position());
}
