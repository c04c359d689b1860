/*
 * Builds models by appending transformed, coloured shapes to one growing mesh. The box, cylinder,
 * cone, sphere and wedge builders take a unit shape and a matrix from placement, tube and ring
 * generate their faces for a matrix given by the caller, and mark layers several pieces. They all
 * end in add and return the kit, so calls can be chained. The static helpers for colours, shapes
 * and mirroring hold no state of their own.
 */
#include "game/look/ModelKit.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <utility>

namespace {

constexpr float kPi = 3.14159265358979f;

// Unit cone of radius 0.5 and height 1, tip at y = +0.5. Each side gets three vertices for its
// slope and three for its slice of the base, none shared, so edges stay hard: 10 sides make 60
// vertices.
fw::Mesh makeCone(int sides) {
    fw::Mesh m;
    // The slope runs 0.5 inwards over a height of 1, so its outward normal is 1 part sideways to
    // 0.5 up. Dividing by the length of that, about 1.118, makes it a unit vector.
    const float slant = std::sqrt(0.25f + 1.0f);
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
        const fw::Vec3 p0(0.5f * std::sin(a0), -0.5f, 0.5f * std::cos(a0));
        const fw::Vec3 p1(0.5f * std::sin(a1), -0.5f, 0.5f * std::cos(a1));
        // The normal is taken at the middle of the side and given to all three corners, which
        // shades the side flat.
        const float am = (a0 + a1) / 2;
        const fw::Vec3 n(std::sin(am) / slant, 0.5f / slant, std::cos(am) / slant);
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        for (fw::Vec3 p : {p0, fw::Vec3(0, 0.5f, 0), p1}) {
            m.positions.push_back(p);
            m.normals.push_back(n);
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
        const auto c = static_cast<std::uint32_t>(m.positions.size());
        // The base triangle repeats p0 and p1 because its normal points down, unlike the slope's.
        for (fw::Vec3 p : {fw::Vec3(0, -0.5f, 0), p0, p1}) {
            m.positions.push_back(p);
            m.normals.push_back({0, -1, 0});
        }
        m.indices.insert(m.indices.end(), {c, c + 1, c + 2});
    }
    return m;
}

fw::Mesh makeWedge() {
    fw::Mesh m;
    // Adds one flat polygon as a fan from its first corner, with its own vertices so that
    // neighbouring faces do not share normals. Four corners give the triangles (0, 2, 1) and (0,
    // 3, 2). The polygon must be convex for such a fan to cover it.
    const auto face = [&m](std::initializer_list<fw::Vec3> corners, fw::Vec3 normal) {
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        for (fw::Vec3 p : corners) {
            m.positions.push_back(p);
            m.normals.push_back(glm::normalize(normal));
        }
        // The corners go round the other way from what the engine winds (counter-clockwise seen from
        // outside in its left-handed world), so each fan is taken in reverse.
        for (std::uint32_t i = 1; i + 1 < corners.size(); ++i)
            m.indices.insert(m.indices.end(), {base, base + i + 1, base + i});
    };
    const float h = 0.5f;
    // Ridge along x at the top, eaves at z = -0.5 and +0.5 at the bottom.
    face({{-h, -h, -h}, {-h, h, 0}, {h, h, 0}, {h, -h, -h}}, {0, 1, -1});
    face({{h, -h, h}, {h, h, 0}, {-h, h, 0}, {-h, -h, h}}, {0, 1, 1});
    face({{-h, -h, h}, {-h, h, 0}, {-h, -h, -h}}, {-1, 0, 0});
    face({{h, -h, -h}, {h, h, 0}, {h, -h, h}}, {1, 0, 0});
    face({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, {0, -1, 0});
    return m;
}

// A flat polygon fan in x and y, facing +z.
fw::Mesh fan(const std::vector<fw::Vec2>& outline) {
    // Triangles all start at the origin, so the outline has to go round it with each point visible
    // from there.
    fw::Mesh m;
    m.positions.push_back({0, 0, 0});
    m.normals.push_back({0, 0, 1});
    for (fw::Vec2 p : outline) {
        m.positions.push_back({p.x, p.y, 0});
        m.normals.push_back({0, 0, 1});
    }
    // The modulo closes the fan: with four points the last triangle joins point 4 back to point 1.
    // Index 0 is the centre, hence the 1 added to each.
    const auto n = static_cast<std::uint32_t>(outline.size());
    // The outline runs anticlockwise in x and y, which faces -z in this left-handed world: taken
    // the other way round it faces +z.
    for (std::uint32_t i = 0; i < n; ++i) m.indices.insert(m.indices.end(), {0, 1 + (i + 1) % n, 1 + i});
    return m;
}

// One triangle with its own normals, wound as the engine's primitives are to face along `facing`.
void triangle(fw::Mesh& m, fw::Vec3 a, fw::Vec3 b, fw::Vec3 c, fw::Vec3 na, fw::Vec3 nb, fw::Vec3 nc,
              fw::Vec3 facing) {
    // Callers may list corners in either order. When two corners are swapped their normals go with
    // them, or the shading would land on the wrong vertices.
    if (fw::Mesh::facing(a, b, c, facing) < 0) {
        std::swap(b, c);
        std::swap(nb, nc);
    }
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c});
    m.normals.insert(m.normals.end(), {na, nb, nc});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

}  // namespace

ModelKit& ModelKit::tube(const fw::Mat4& at, fw::Color color, int sides, bool inward, bool top) {
    fw::Mesh m;
    const fw::Vec3 up(0, 0.5f, 0);
    // Flips the normals and the facing direction together; triangle() then reverses the winding to
    // match, so an inward wall needs no code of its own.
    const float out = inward ? -1.0f : 1.0f;
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
        const fw::Vec3 p0(0.5f * std::sin(a0), 0, 0.5f * std::cos(a0)),
            p1(0.5f * std::sin(a1), 0, 0.5f * std::cos(a1));
        // The points lie at radius 0.5, so doubling them gives unit normals. Their average points
        // out through the middle of the side.
        const fw::Vec3 n0 = p0 * (2 * out), n1 = p1 * (2 * out), facing = (n0 + n1) * 0.5f;
        // Each corner carries the normal of its own angle, so the wall shades as a round surface
        // across its two triangles per side.
        triangle(m, p0 - up, p0 + up, p1 + up, n0, n0, n1, facing);
        triangle(m, p0 - up, p1 + up, p1 - up, n0, n1, n1, facing);
        if (top) triangle(m, up, p0 + up, p1 + up, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0});
    }
    return add(m, at, color);
}

ModelKit& ModelKit::ring(const fw::Mat4& at, fw::Color color, int sides, float inner) {
    fw::Mesh m;
    const fw::Vec3 n(0, 1, 0);
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
        const fw::Vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
        triangle(m, d0 * inner, d0 * 0.5f, d1 * 0.5f, n, n, n, n);
        // With `inner` at 0 both inner corners meet at the centre and this triangle would have no
        // area, so a disc gets one triangle per side and an open ring two.
        if (inner > 0) triangle(m, d0 * inner, d1 * 0.5f, d1 * inner, n, n, n, n);
    }
    return add(m, at, color);
}

void ModelKit::mirrorX(fw::Mesh& mesh) {
    for (fw::Vec3& p : mesh.positions) p.x = -p.x;
    for (fw::Vec3& n : mesh.normals) n.x = -n.x;
    // Negating x turns each triangle inside out. Swapping its last two indices, 0, 1, 2 to 0, 2,
    // 1, restores the side it faces.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
}

// Read right to left: scale, turn, then move. `size` is therefore measured along the shape's own
// axes before it is turned.
fw::Mat4 ModelKit::placement(fw::Vec3 centre, fw::Vec3 size, fw::Vec3 degrees) {
    return glm::translate(fw::Mat4(1), centre) * glm::mat4_cast(fw::quatFromEuler(degrees)) *
           glm::scale(fw::Mat4(1), size);
}

ModelKit& ModelKit::add(const fw::Mesh& other, const fw::Mat4& transform, fw::Color color) {
    mesh.append(other, transform, color);
    return *this;
}

ModelKit& ModelKit::box(fw::Vec3 centre, fw::Vec3 size, fw::Color color, fw::Vec3 degrees) {
    // Built on the first call and reused, as the unit shape does not depend on the arguments.
    // Cylinders and cones are made afresh because their side count varies.
    static const fw::Mesh unit = fw::Mesh::box();
    return add(unit, placement(centre, size, degrees), color);
}

ModelKit& ModelKit::cylinder(fw::Vec3 centre, fw::Vec3 size, fw::Color color, fw::Vec3 degrees, int sides) {
    return add(fw::Mesh::cylinder(sides), placement(centre, size, degrees), color);
}

ModelKit& ModelKit::cone(fw::Vec3 centre, fw::Vec3 size, fw::Color color, fw::Vec3 degrees, int sides) {
    return add(makeCone(sides), placement(centre, size, degrees), color);
}

ModelKit& ModelKit::sphere(fw::Vec3 centre, fw::Vec3 size, fw::Color color) {
    static const fw::Mesh unit = fw::Mesh::sphere(6, 10);
    return add(unit, placement(centre, size, {0, 0, 0}), color);
}

ModelKit& ModelKit::wedge(fw::Vec3 centre, fw::Vec3 size, fw::Color color, fw::Vec3 degrees) {
    static const fw::Mesh unit = makeWedge();
    return add(unit, placement(centre, size, degrees), color);
}

fw::Mesh ModelKit::shapeMesh(Shape shape) {
    // Outlines run anticlockwise about the origin, as fan() expects.
    std::vector<fw::Vec2> outline;
    switch (shape) {
        case Shape::Circle:
            for (int i = 0; i < 20; ++i)
                outline.push_back({0.5f * std::cos(2 * kPi * i / 20), 0.5f * std::sin(2 * kPi * i / 20)});
            break;
        case Shape::Triangle:  // point up, centred on its bounding box
            outline = {{0, 0.5f}, {-0.5f, -0.42f}, {0.5f, -0.42f}};
            break;
        case Shape::Square:
            outline = {{-0.4f, -0.4f}, {0.4f, -0.4f}, {0.4f, 0.4f}, {-0.4f, 0.4f}};
            break;
        case Shape::Diamond:
            outline = {{0, 0.52f}, {-0.4f, 0}, {0, -0.52f}, {0.4f, 0}};
            break;
        case Shape::None:
            // Returns a mesh with nothing in it; fan() would have left a lone centre vertex.
            return {};
    }
    return fan(outline);
}

ModelKit& ModelKit::mark(Shape shape, fw::Color color, fw::Vec3 centre, float diameter, fw::Vec3 degrees) {
    // Nothing is added, not even the plate, so a colour index without a shape leaves the kit as it
    // was.
    if (shape == Shape::None) return *this;
    // Holds no scale, so the puck's thickness and the lifts below stay the same whatever the
    // diameter.
    const fw::Mat4 at = glm::translate(fw::Mat4(1), centre) * glm::mat4_cast(fw::quatFromEuler(degrees));
    const fw::Mesh disc = shapeMesh(Shape::Circle);
    const fw::Mesh sign = shapeMesh(shape);
    const fw::Color rim{0.12f, 0.12f, 0.14f, 1}, plate{0.97f, 0.97f, 0.95f, 1};
    // A thin puck: dark rim, white face, then the shape with a dark edge, each a hair in front.
    add(fw::Mesh::cylinder(20), at * placement({0, 0, -0.03f}, {diameter, 0.06f, diameter}, {90, 0, 0}), rim);
    add(disc, at * glm::scale(fw::Mat4(1), fw::Vec3(diameter * 0.88f, diameter * 0.88f, 1)), plate);
    // The dark shape sits 0.01 in front of the plate and the painted one, lifted twice, 0.02. At
    // diameter 1 the circle is 0.74 across in dark and 0.6 in paint, leaving an edge 0.07 wide.
    const fw::Mat4 lift = glm::translate(fw::Mat4(1), fw::Vec3(0, 0, 0.01f));
    add(sign, at * lift * glm::scale(fw::Mat4(1), fw::Vec3(diameter * 0.74f, diameter * 0.74f, 1)), rim);
    add(sign, at * lift * lift * glm::scale(fw::Mat4(1), fw::Vec3(diameter * 0.6f, diameter * 0.6f, 1)),
        color);
    return *this;
}

fw::Color ModelKit::trainColor(int color) {
    switch (color) {
        case 1:
            return {0.84f, 0.19f, 0.12f, 1};  // red
        case 2:
            return {0.13f, 0.36f, 0.86f, 1};  // blue
        case 3:
            return {1.0f, 0.92f, 0.35f, 1};  // yellow
        case 4:
            return {0.02f, 0.45f, 0.32f, 1};  // green (deep, towards teal)
        // Index 0 and unknown indices get grey; shapeOf gives these same indices no shape.
        default:
            return {0.55f, 0.55f, 0.58f, 1};
    }
}

Shape ModelKit::shapeOf(int color) {
    switch (color) {
        case 1:
            return Shape::Circle;
        case 2:
            return Shape::Triangle;
        case 3:
            return Shape::Square;
        case 4:
            return Shape::Diamond;
        default:
            return Shape::None;
    }
}

const char* ModelKit::shapeName(Shape shape) {
    switch (shape) {
        case Shape::Circle:
            return "circle";
        case Shape::Triangle:
            return "triangle";
        case Shape::Square:
            return "square";
        case Shape::Diamond:
            return "diamond";
        default:
            return "none";
    }
}

fw::Color ModelKit::shade(fw::Color c, float amount) {
    const float t = std::abs(amount), to = amount > 0 ? 1.0f : 0.0f;
    return {c.r + (to - c.r) * t, c.g + (to - c.g) * t, c.b + (to - c.b) * t, c.a};
}
