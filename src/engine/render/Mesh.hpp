#pragma once
// Triangle meshes made in code: the primitives every scene can name, and meshes a subsystem builds
// from its own geometry (track pieces lay their rails exactly where the bogies run).

#include "engine/core/Math.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace fw {

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;           // one a position
    std::vector<std::uint32_t> indices;  // three a triangle, counter-clockwise seen from outside

    // A unit box centred on the origin.
    static Mesh box();
    // A 1 x 1 square in x and z at y = 0, facing up.
    static Mesh plane();
    // A cylinder of radius 0.5 and height 1 about the y axis, centred on the origin.
    static Mesh cylinder(int sides = 24);
    // A sphere of radius 0.5.
    static Mesh sphere(int rings = 12, int segments = 24);
    // One of the above by name ("box", "plane", "cylinder", "sphere"); an empty mesh otherwise.
    static Mesh primitive(std::string_view name);

    // Appends `other` moved by `transform`.
    void append(const Mesh& other, const Mat4& transform);
};

}  // namespace fw
