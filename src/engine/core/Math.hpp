#pragma once
// Vector types and rotation helpers. Positions are in world units (a grid cell is 5 units); angles
// given as Euler angles are degrees, applied as z, then x, then y (heading), so a rotation of
// (0, 90, 0) turns +z (forward) to +x. Single precision throughout, as the game's geometry expects.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace fw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

// Rotation from Euler angles in degrees (z first, then x, then y).
Quat quatFromEuler(Vec3 degrees);
// Euler angles in degrees, each in [0, 360), of a rotation; the inverse of quatFromEuler.
Vec3 eulerFromQuat(Quat rotation);
// An angle in degrees brought into [0, 360).
float wrapDegrees(float degrees);

}  // namespace fw
