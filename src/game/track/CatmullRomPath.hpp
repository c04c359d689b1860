#pragma once
// The path a bogie follows on a ramp: a uniform Catmull-Rom spline through control points, with a
// phantom point mirrored beyond each end (p0 + (p0 - p1) and pn + (pn - pn-1)), so the path starts
// and ends at the end points heading along the end segments. The parameter t runs from 0 to 1 spread
// evenly over the segments (not by arc length). Single precision, as the rest of the track.

#include "engine/core/Math.hpp"

#include <vector>

class CatmullRomPath {
public:
    // The point at parameter t in [0, 1]; the end point for a single point, the origin for none.
    static fw::Vec3 point(const std::vector<fw::Vec3>& points, float t);
    // The sum of the chords between the points at t = j / (20 n) for j = 0 to 20 n (n points).
    static float length(const std::vector<fw::Vec3>& points);
};
