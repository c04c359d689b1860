#include "game/levelfile/LevelCamera.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Shape {
    double aspect, fov;
};
// The level controller's fields of view: 14 degrees at 16:9 and wider, 18 at 4:3.
constexpr Shape kShapes[] = {{16.0 / 9.0, 14}, {4.0 / 3.0, 18}};

LevelCamera::Point eyeFor(double x, double z, double y, double distance, double pitch) {
    const double p = pitch * kPi / 180;
    // Back along the view direction (0, -sin p, cos p) from the target.
    return {x, y + std::sin(p) * distance, z - std::cos(p) * distance};
}

// How far the points are from being balanced top to bottom on the 16:9 screen, the tighter of the
// two in height: the room above them less the room below.
double imbalance(const LevelCamera::Point& eye, double pitch, const std::vector<LevelCamera::Point>& points,
                 double bottomLine) {
    double top = 1e9, bottom = -1e9;
    for (const LevelCamera::Point& q : points) {
        double sx = 0, sy = 0;
        if (!LevelCamera::project(eye, pitch, kShapes[0].fov, kShapes[0].aspect, q, sx, sy)) return 1e9;
        top = std::min(top, sy);
        bottom = std::max(bottom, sy);
    }
    return (top - LevelCamera::TOP) - (bottomLine - bottom);
}

}  // namespace

bool LevelCamera::project(const Point& eye, double pitch, double fovDegrees, double aspect, const Point& p,
                          double& sx, double& sy) {
    const double a = pitch * kPi / 180;
    const double rx = p.x - eye.x, ry = p.y - eye.y, rz = p.z - eye.z;
    // The camera's axes: right +x, forward (0, -sin a, cos a), up (0, cos a, sin a).
    const double forward = -ry * std::sin(a) + rz * std::cos(a);
    if (forward <= 0) return false;
    const double up = ry * std::cos(a) + rz * std::sin(a);
    const double tanV = std::tan(fovDegrees * kPi / 360), tanH = tanV * aspect;
    sx = 0.5 + 0.5 * rx / (forward * tanH);
    sy = 0.5 - 0.5 * up / (forward * tanV);
    return true;
}

bool LevelCamera::fits(const Point& eye, double pitch, const std::vector<Point>& points, double bottom) {
    for (const Shape& shape : kShapes)
        for (const Point& q : points) {
            double sx = 0, sy = 0;
            if (!project(eye, pitch, shape.fov, shape.aspect, q, sx, sy)) return false;
            if (sx < LEFT || sx > RIGHT || sy < TOP || sy > bottom) return false;
        }
    return true;
}

LevelCamera::Point LevelCamera::frame(const std::vector<Point>& points, double pitch, double bottom) {
    double minX = 1e9, maxX = -1e9, minZ = 1e9, maxZ = -1e9, y = 0;
    for (const Point& q : points) {
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minZ = std::min(minZ, q.z), maxZ = std::max(maxZ, q.z);
        y = std::min(y == 0 ? q.y : y, q.y);
    }
    const double x = (minX + maxX) / 2;
    // For a distance, the target along z that balances the picture (moving the camera on along +z
    // moves every point down the screen, so the imbalance grows with z).
    auto placed = [&](double distance) {
        double low = minZ - 2000, high = maxZ + 2000;
        for (int i = 0; i < 80; ++i) {
            const double mid = (low + high) / 2;
            (imbalance(eyeFor(x, mid, y, distance, pitch), pitch, points, bottom) < 0 ? low : high) = mid;
        }
        return eyeFor(x, (low + high) / 2, y, distance, pitch);
    };
    double near = 1, far = 20000;
    for (int i = 0; i < 80; ++i) {
        const double mid = (near + far) / 2;
        (fits(placed(mid), pitch, points, bottom) ? far : near) = mid;
    }
    // A tenth of a unit farther than the limit, so that the rounded numbers in the scene still fit.
    const Point eye = placed(far * 1.002 + 0.2);
    return {std::round(eye.x * 10) / 10, std::round(eye.y * 10) / 10, std::round(eye.z * 10) / 10};
}
