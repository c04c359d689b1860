#pragma once
// Where a point stands against the centre line of the piece it is on, the line worked out from the
// layout rules (TrackFixture), not read from the piece: how far across it, how far above it, and
// whether it is within the piece's own stretch of line.

#include "TrackFixture.hpp"

#include "game/track/Railway_1x1.hpp"
#include "game/track/Railway_1x1_cross.hpp"
#include "game/track/Railway_2x2_curve.hpp"
#include "game/track/Railway_ramp.hpp"

#include <algorithm>
#include <cmath>

struct Deviation {
    double across = 0;    // horizontal distance from the centre line, world units
    double rise = 0;      // height above the centre line (negative: below it)
    bool inside = false;  // within the piece's own stretch of line (its ends may reach 0.35 past the cells)
    int kind = -1;        // the piece kind a bogie should hold on this piece

    double off() const { return std::max(across, std::fabs(rise)); }
};

inline double railHeightOf(const fw::GameObject& piece) {
    return 11.0 * std::nearbyint(piece.position().y / 11.0) + 4.4;
}

// A point against the straight line through `centre` along `u`, over `halfLength` each way.
inline Deviation againstLine(glm::dvec2 centre, glm::dvec2 u, double halfLength, glm::dvec3 q,
                             double height) {
    const glm::dvec2 d = glm::dvec2(q.x, q.z) - centre;
    const double along = glm::dot(d, u);
    const double across = d.x * u.y - d.y * u.x;
    return {std::fabs(across), q.y - height, std::fabs(along) <= halfLength + 0.35, 1};
}

// `vehicleAxis` picks the track of a crossing: the one most nearly along it.
inline Deviation deviation(const Railway& piece, glm::dvec3 q, glm::dvec2 vehicleAxis) {
    const fw::GameObject& object = piece.gameObject();
    const fw::Vec3 p = object.position();
    const double a = object.heading() * kPi / 180;
    const glm::dvec2 heading(std::cos(a), -std::sin(a));  // where the piece's local x points
    if (dynamic_cast<const Railway_1x1*>(&piece))
        return againstLine({p.x, p.z}, heading, 2.5, q, railHeightOf(object));
    if (dynamic_cast<const Railway_1x1_cross*>(&piece)) {
        const glm::dvec2 u =
            std::fabs(vehicleAxis.x) >= std::fabs(vehicleAxis.y) ? glm::dvec2(1, 0) : glm::dvec2(0, 1);
        return againstLine({p.x, p.z}, u, 2.5, q, railHeightOf(object));
    }
    if (dynamic_cast<const Railway_2x2_curve*>(&piece)) {
        const glm::dvec3 c = curveCentre(p, a);
        const double radial = std::fabs(std::hypot(q.x - c.x, q.z - c.z) - 7.85);
        // The arc sweeps a quarter turn anticlockwise from angle pi - a about its centre.
        double swept = std::atan2(q.z - c.z, q.x - c.x) - (kPi - a);
        swept = std::remainder(swept, 2 * kPi);
        return {radial, q.y - railHeightOf(object), swept >= -0.06 && swept <= kPi / 2 + 0.06, 2};
    }
    if (dynamic_cast<const Railway_ramp*>(&piece)) {
        const int x = static_cast<int>(std::nearbyint(p.x / 5.0));
        const int y = static_cast<int>(std::nearbyint(p.y / 11.0));
        const int z = static_cast<int>(std::nearbyint(p.z / 5.0));
        const std::vector<glm::dvec3> control = rampControlPoints(x, y, z, a);
        const glm::dvec2 start(control.front().x, control.front().z);
        const glm::dvec2 d = glm::dvec2(q.x, q.z) - start;
        const double t = glm::dot(d, heading) / 25;  // the path's x and z are linear in t
        const double across = d.x * heading.y - d.y * heading.x;
        const double height = splineAt(control, std::clamp(t, 0.0, 1.0)).y;
        return {std::fabs(across), q.y - height, t >= -0.01 && t <= 1.01, 7};
    }
    return {};
}
