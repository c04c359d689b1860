#pragma once
// A collider's shape as plain data, in its object's local space before the object's scale: what the
// physics world builds its own shapes from, and compares each step to see whether one has changed.

#include "engine/core/Math.hpp"

#include <cstdint>

namespace fw {

struct Mesh;

struct ColliderShape {
    enum class Kind { Box, Sphere, Mesh };

    Kind kind = Kind::Box;
    Vec3 center{0, 0, 0};           // box and sphere: offset from the object's origin
    Vec3 size{1, 1, 1};             // box: edge lengths
    float radius = 0.5f;            // sphere
    const Mesh* mesh = nullptr;     // mesh: the triangles, valid while the collider lives
    std::uint64_t meshVersion = 0;  // mesh: changes whenever the triangles do
    bool convex = false;            // mesh: use its convex hull instead of the triangles

    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

}  // namespace fw
