/*
 * Generates the primitive shapes and joins meshes into larger ones. Box and plane are put together
 * from quads, while cylinder and sphere compute their points from angles; all of them keep one
 * winding, which appendSide preserves under mirroring. Joining copies vertices to the end of the
 * arrays and shifts the copied indices by the number of positions already there. Parts are ranges
 * of the index list, so a new part has to be begun before the geometry meant for it is appended.
 */
#include "engine/render/Mesh.hpp"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {
constexpr float kPi = 3.14159265358979f;

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Corners go bottom left, top left, top right, bottom right as seen from the front, matching the
// texture coordinates below. The two triangles share the diagonal a-c. Each quad has four vertices
// of its own, so neighbouring faces don't share normals and edges stay sharp.
void quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (Vec3 p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(normal);
    }
    for (Vec2 uv : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) m.uvs.push_back(uv);
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

Mesh Mesh::box() {
    Mesh m;
    const float h = 0.5f;
    // Each face seen from outside, corners counter-clockwise in a left-handed, y-up world.
    quad(m, {-h, -h, h}, {-h, h, h}, {h, h, h}, {h, -h, h}, {0, 0, 1});
    quad(m, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, -h}, {0, 0, -1});
    quad(m, {h, -h, h}, {h, h, h}, {h, h, -h}, {h, -h, -h}, {1, 0, 0});
    quad(m, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-h, -h, h}, {-1, 0, 0});
    quad(m, {-h, h, h}, {-h, h, -h}, {h, h, -h}, {h, h, h}, {0, 1, 0});
    quad(m, {-h, -h, -h}, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {0, -1, 0});
    return m;
}

Mesh Mesh::plane() {
    Mesh m;
    quad(m, {-0.5f, 0, 0.5f}, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {0, 1, 0});
    // There are only two triangles here; the flag is what makes the underside count, both for the
    // renderer and in append.
    m.doubleSided = true;
    return m;
}

// Each side adds ten vertices, four for the wall and three for each cap, since wall and caps need
// different normals at the same points. The default 12 sides give 120 vertices and 144 indices.
Mesh Mesh::cylinder(int sides) {
    Mesh m;
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
        const Vec3 p0(0.5f * std::sin(a0), 0, 0.5f * std::cos(a0)),
            p1(0.5f * std::sin(a1), 0, 0.5f * std::cos(a1));
        const Vec3 up(0, 0.5f, 0);
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        for (Vec3 p : {p0 - up, p0 + up, p1 + up, p1 - up}) {
            m.positions.push_back(p);
            // The normal points straight out from the axis, so walls that meet at an edge have
            // equal normals there and shade as a round surface.
            m.normals.push_back(glm::normalize(Vec3(p.x, 0, p.z)));
        }
        const float u0 = static_cast<float>(i) / sides, u1 = static_cast<float>(i + 1) / sides;
        for (Vec2 uv : {Vec2(u0, 0), Vec2(u0, 1), Vec2(u1, 1), Vec2(u1, 0)}) m.uvs.push_back(uv);
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        // caps
        for (float y : {0.5f, -0.5f}) {
            const auto c = static_cast<std::uint32_t>(m.positions.size());
            const Vec3 n(0, y > 0 ? 1.0f : -1.0f, 0);
            for (Vec3 p : {Vec3(0, y, 0), Vec3(p0.x, y, p0.z), Vec3(p1.x, y, p1.z)}) {
                m.positions.push_back(p);
                m.normals.push_back(n);
                m.uvs.push_back(Vec2(p.x + 0.5f, p.z + 0.5f));
            }
            // Wound the same way as the sides and the box, seen from outside.
            if (y > 0)
                m.indices.insert(m.indices.end(), {c, c + 2, c + 1});
            else
                m.indices.insert(m.indices.end(), {c, c + 1, c + 2});
        }
    }
    return m;
}

// Rings run from the top pole (r = 0) to the bottom one. Each ring has segments + 1 points: the
// last lies where the first does but has texture coordinate 1 instead of 0, so the texture doesn't
// run backwards across the seam. The defaults give 7 * 11 = 77 vertices and 100 triangles.
Mesh Mesh::sphere(int rings, int segments) {
    Mesh m;
    for (int r = 0; r <= rings; ++r) {
        const float v = kPi * r / rings;
        for (int s = 0; s <= segments; ++s) {
            const float u = 2 * kPi * s / segments;
            const Vec3 n(std::sin(v) * std::sin(u), std::cos(v), std::sin(v) * std::cos(u));
            m.positions.push_back(n * 0.5f);
            m.normals.push_back(n);
            m.uvs.push_back(Vec2(static_cast<float>(s) / segments, static_cast<float>(r) / rings));
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // a is a point on this ring and b the one below it, a whole row further on; with 10
            // segments, a = 12 gives b = 23.
            const std::uint32_t a = r * row + s, b = a + row;
            // At the poles a ring is one point: only one triangle of each quad has an area.
            if (r > 0) m.indices.insert(m.indices.end(), {a, a + 1, b + 1});
            if (r + 1 < static_cast<std::uint32_t>(rings)) m.indices.insert(m.indices.end(), {a, b + 1, b});
        }
    return m;
}

Mesh Mesh::primitive(std::string_view name) {
    if (name == "box") return box();
    if (name == "plane") return plane();
    if (name == "cylinder") return cylinder();
    if (name == "sphere") return sphere();
    return {};
}

// The parts of `other` are not carried over: its triangles all join the last part of this mesh.
void Mesh::append(const Mesh& other, const Mat4& transform, Color color) {
    appendSide(other, transform, color, false);
    // A sheet joins a closed model as two back-to-back sheets, so the model as a whole stays
    // one-sided and its back faces can still be left out.
    if (other.doubleSided && !doubleSided) appendSide(other, transform, color, true);
}

// Needs a normal for each position of `other`, and a transform whose 3 x 3 part can be inverted.
void Mesh::appendSide(const Mesh& other, const Mat4& transform, Color color, bool back) {
    const auto base = static_cast<std::uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // where the transform itself would tilt them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // Texture coordinates and colours are kept for every position once either mesh has them.
    const bool white = color == Color{1, 1, 1, 1};
    // Vertices already here get neutral values first, (0, 0) and white, so that entry i of each
    // array still belongs to position i once the new ones are pushed.
    if ((!other.uvs.empty() || !uvs.empty()) && uvs.size() < base) uvs.resize(base, Vec2(0, 0));
    if ((!other.colors.empty() || !colors.empty() || !white) && colors.size() < base)
        colors.resize(base, Color{1, 1, 1, 1});
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(Vec3(transform * Vec4(other.positions[i], 1)));
        const Vec3 n = glm::normalize(normalMatrix * other.normals[i]);
        normals.push_back(back ? -n : n);
        if (!uvs.empty() || !other.uvs.empty())
            uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2(0, 0));
        if (!colors.empty() || !other.colors.empty() || !white)
            colors.push_back(times(i < other.colors.size() ? other.colors[i] : Color{1, 1, 1, 1}, color));
    }
    // Mirroring and the back side each turn the winding round, so together they cancel: a mirrored
    // back sheet keeps the index order of `other`.
    const bool reversed = (glm::determinant(glm::mat3(transform)) < 0) != back;
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[reversed ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[reversed ? i + 1 : i + 2]);
    }
}

// With 60 indices and submeshStarts {36}, part 0 is (0, 36) and part 1 is (36, 24). A part number
// out of range gives (60, 0), which draws nothing.
std::pair<std::uint32_t, std::uint32_t> Mesh::submesh(int k) const {
    const auto total = static_cast<std::uint32_t>(indices.size());
    if (k < 0 || k >= submeshCount()) return {total, 0};
    const std::uint32_t first = k == 0 ? 0 : std::min(submeshStarts[static_cast<std::size_t>(k - 1)], total);
    const std::uint32_t end =
        k + 1 < submeshCount() ? std::min(submeshStarts[static_cast<std::size_t>(k)], total) : total;
    return {first, end > first ? end - first : 0};
}

}  // namespace fw
