#pragma once
// Triangle meshes made in code: the primitives every scene can name, and meshes a subsystem builds
// from its own geometry (track pieces lay their rails exactly where the bogies run).

#include "engine/core/Math.hpp"

#include <glm/geometric.hpp>

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;           // one a position
    std::vector<std::uint32_t> indices;  // three a triangle, counter-clockwise seen from outside
    // Optional, one a position when present: texture coordinates, and colours that multiply the
    // material's (a model painted in several colours is still one mesh, drawn at once).
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    // Where each part after the first starts in `indices`: material k of a renderer draws part k.
    std::vector<std::uint32_t> submeshStarts;
    // Seen from behind as well (a sheet, a sign): the renderer leaves such meshes' back faces in.
    // Closed shapes are not, so a software rasteriser spends nothing on the faces turned away.
    bool doubleSided = false;

    // A unit box centred on the origin.
    static Mesh box();
    // A 1 x 1 square in x and z at y = 0, facing up, seen from both sides.
    static Mesh plane();
    // A cylinder of radius 0.5 and height 1 about the y axis, centred on the origin.
    static Mesh cylinder(int sides = 12);
    // A sphere of radius 0.5.
    static Mesh sphere(int rings = 6, int segments = 10);
    // One of the above by name ("box", "plane", "cylinder", "sphere"); an empty mesh otherwise.
    static Mesh primitive(std::string_view name);

    // Above 0 when the triangle a, b, c, in that order, is a front face seen from `direction`:
    // counter-clockwise from there in this left-handed world, where the usual cross product of a
    // front face's edges points away from the eye; below 0 wound the other way, 0 for no area.
    static float facing(Vec3 a, Vec3 b, Vec3 c, Vec3 direction) {
        return -glm::dot(glm::cross(b - a, c - a), direction);
    }

    // Appends `other` moved by `transform`, its colours multiplied by `color`; a mirroring transform
    // has its triangles wound back, so they still face outwards.
    void append(const Mesh& other, const Mat4& transform, Color color = Color{1, 1, 1, 1});
    // What follows goes into a new part, drawn by the renderer's next material.
    void beginSubmesh() { submeshStarts.push_back(static_cast<std::uint32_t>(indices.size())); }
    int submeshCount() const { return 1 + static_cast<int>(submeshStarts.size()); }
    // First index and index count of part `k` (0 .. submeshCount() - 1).
    std::pair<std::uint32_t, std::uint32_t> submesh(int k) const;

private:
    void appendSide(const Mesh& other, const Mat4& transform, Color color, bool back);
};

}  // namespace fw
