/*
 * Turns the path parameter into a segment index and a fraction within that segment, then blends
 * the four points around it. The length is measured by walking that same evaluation in small
 * steps.
 */
#include "game/track/CatmullRomPath.hpp"

#include <algorithm>
#include <cmath>

fw::Vec3 CatmullRomPath::point(const std::vector<fw::Vec3>& points, float t) {
    const int n = static_cast<int>(points.size());
    if (n == 0) return fw::Vec3(0, 0, 0);
    if (n == 1) return points[0];

    const float scaled = t * static_cast<float>(n - 1);
    // With 4 points, t = 0.5 scales to 1.5, which is segment 1 at u = 0.5. The clamp makes t = 1
    // the end of the last segment (u = 1), where the bare index would read past the last point.
    const int i = std::clamp(static_cast<int>(std::floor(scaled)), 0, n - 2);
    const float u = scaled - static_cast<float>(i);

    const fw::Vec3 p1 = points[i];
    const fw::Vec3 p2 = points[i + 1];
    const fw::Vec3 p0 = i == 0 ? p1 + (p1 - p2) : points[i - 1];
    const fw::Vec3 p3 = i + 2 == n ? p2 + (p2 - p1) : points[i + 2];

    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

float CatmullRomPath::length(const std::vector<fw::Vec3>& points) {
    const int samples = 20 * static_cast<int>(points.size());
    if (samples == 0) return 0;
    float total = 0;
    fw::Vec3 previous = point(points, 0.0f);
    for (int j = 1; j <= samples; ++j) {
        const fw::Vec3 next = point(points, static_cast<float>(j) / static_cast<float>(samples));
        total += glm::length(next - previous);
        previous = next;
    }
    return total;
}
