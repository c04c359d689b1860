#pragma once
// The switch's branches as the design's worked example gives them (corner at the origin, heading
// 0), and the switch's own frame turned into the world, for the tests to hold the pieces' geometry
// against.

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <cmath>
#include <vector>

#include "engine/core/Math.hpp"

// A branch as the design's worked example gives it, corner at the origin and heading 0: a straight
// from `a` to `b`, or an arc of radius 7.85 about `centre` from `a` to `b`.
struct DesignBranch {
    bool arc;
    glm::dvec2 centre, a, b;
};

// The ends of a curve of kind 2 (k = 0) or 6 (k = a quarter turn) at heading A about `centre`: at
// the angles pi - A + k and 3 pi / 2 - A + k.
inline DesignBranch designArc(glm::dvec2 centre, double A, double k) {
    const double pi = 3.14159265358979323846, r = 7.85;
    const auto at = [&](double theta) { return centre + r * glm::dvec2(std::cos(theta), std::sin(theta)); };
    return {true, centre, at(pi - A + k), at(1.5 * pi - A + k)};
}

// The two branches of each layout in the order the look draws them (types 1 and 2: the straight,
// then the curve; type 3: the first curve, then the second).
inline std::vector<DesignBranch> designBranches(int tipo) {
    const double pi = 3.14159265358979323846;
    const DesignBranch straight{false, {0, -2.5}, {-5, -2.5}, {5, -2.5}};
    switch (tipo) {
        case 1:
            return {straight, {true, {5.4, 5.35}, {-2.45, 5.35}, {5.4, -2.5}}};
        case 2:
            return {straight, {true, {-5.4, 5.35}, {-5.4, -2.5}, {2.45, 5.35}}};
        default:
            return {designArc({5.1493, 5.6446}, 0, 0), designArc({5.1493, -9.9623}, pi, pi / 2)};
    }
}

// A point of the switch's own frame in the world: the heading turns local +x to (cos a, -sin a).
inline glm::dvec2 toWorld(glm::dvec2 local, fw::Vec3 corner, double headingDegrees) {
    const double a = headingDegrees * 3.14159265358979323846 / 180;
    return {corner.x + local.x * std::cos(a) + local.y * std::sin(a),
            corner.z - local.x * std::sin(a) + local.y * std::cos(a)};
}

// A point of the world in the switch's own frame: the inverse of toWorld.
inline glm::dvec2 toLocal(glm::dvec2 world, fw::Vec3 corner, double headingDegrees) {
    const double a = headingDegrees * 3.14159265358979323846 / 180;
    const glm::dvec2 d(world.x - corner.x, world.y - corner.z);
    return {d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
}
