#pragma once
// Where a level's camera stands so that the whole level shows on both screen shapes it is played on:
// 16:9 with the level camera's 14 degree field of view and 4:3 with 18 degrees (the level controller
// picks them by the screen's shape), tilted down by the level's pitch and looking along +z.
//
// The points must land inside the part of the screen that nothing is drawn over: below the band at
// the top that holds the HUD, the pause button and the ready panel, and a margin in from the other
// edges. The camera is centred across, balanced top to bottom, and no farther than it has to be.

#include <vector>

struct LevelCamera {
    struct Point {
        double x = 0, y = 0, z = 0;
    };
    // The free part of the screen, as fractions of its width and height from the top-left corner.
    static constexpr double LEFT = 0.05, RIGHT = 0.95, TOP = 0.17, BOTTOM = 0.95;
    // A level with a tutorial text shows it in a box over the bottom fifth of the screen until the
    // start: its pieces stay above it.
    static constexpr double ABOVE_TUTORIAL = 0.78;
    static constexpr double PITCH = 55;  // degrees down from the horizontal

    // Screen point (fractions, y down) of `p` seen from `eye` with the given tilt, vertical field
    // of view and aspect ratio; false when it lies behind the camera.
    static bool project(const Point& eye, double pitch, double fovDegrees, double aspect, const Point& p,
                        double& sx, double& sy);
    // True when every point lies in the free part of the screen at both screen shapes, above
    // `bottom` (a fraction of the height).
    static bool fits(const Point& eye, double pitch, const std::vector<Point>& points,
                     double bottom = BOTTOM);
    // The camera position that frames `points` (at least one).
    static Point frame(const std::vector<Point>& points, double pitch = PITCH, double bottom = BOTTOM);
};
