#pragma once
// The grid every track piece and vehicle agrees on: cells of 5 units in x and z, height levels of
// 11 units, rails 4.4 units above their level. Conversions from world coordinates round the
// single-precision quotient half to even, so a piece or bogie exactly on a cell edge always lands in
// the same cell (12.5 is cell 2, 17.5 is cell 4): vehicles and pieces must agree to the last bit.
//
// The angle constants are the single-precision values the track geometry was laid out with; using
// the exact float of pi/2 rather than a rounded product keeps snapped headings identical everywhere.

#include "engine/core/Math.hpp"

namespace fw {
class GameObject;
}

class TrackGrid {
public:
    static constexpr float CELL = 5.0f;           // units per cell in x and z
    static constexpr float LEVEL = 11.0f;         // units per height level
    static constexpr float RAIL_HEIGHT = 4.4f;    // rail top above its level's floor
    static constexpr float CURVE_RADIUS = 7.85f;  // of every quarter arc a bogie follows

    static constexpr float PI = 3.1415927f;
    static constexpr float HALF_PI = 1.5707964f;
    static constexpr float THREE_HALF_PI = 4.712389f;
    static constexpr float TWO_PI = 6.2831855f;
    static constexpr float DEG_TO_RAD = 0.017453292f;

    // Round half to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
    static float roundHalfEven(float value);
    static int roundToInt(float value) { return static_cast<int>(roundHalfEven(value)); }
    // Cell index of a world x or z coordinate; the quotient is formed in single precision.
    static int cellOf(float coordinate) { return roundToInt(coordinate / CELL); }
    // Height level of a world height.
    static int levelOf(float height) { return roundToInt(height / LEVEL); }
    // Height at which a bogie rides a piece of `level`.
    static float railHeight(int level) { return LEVEL * static_cast<float>(level) + RAIL_HEIGHT; }
    // An object's world heading in radians, from its heading in degrees ([0, 360)).
    static float headingRadians(const fw::GameObject& object);
    // A heading in radians rounded to the nearest quarter turn, as a bogie takes a piece's heading.
    static float snapQuarterTurn(float radians);
    // A snapped heading folded into [0, pi): straights and ramps only care whether they run along x
    // (0) or along z (pi / 2). The 0.2 catches a half turn that came out a hair above 0.
    static float foldHalfTurn(float radians);

    // How a follower (a train's bogie or a car's axle) takes up a piece it enters: which way it runs
    // (`sentido`) and how far along from that way's entry end it already is.
    struct Entry {
        int sentido;
        float distance;  // units
        float s;         // on an arc: the angle past its first end, radians
    };
    // A straight from `low` to `high`: towards `high` (sentido 1) when the vehicle points that way
    // (`travel`, front minus rear) or across, measured from `low`; otherwise from `high`.
    static Entry straightEntry(fw::Vec2 low, fw::Vec2 high, fw::Vec2 travel, fw::Vec2 at);
    // A quarter arc of `radius` about `centre` whose ends lie at the angles theta1 and theta2 (a
    // quarter turn on): from the nearer end, the first (sentido 0) when strictly nearer.
    static Entry arcEntry(fw::Vec2 centre, float radius, float theta1, float theta2, fw::Vec2 at);
};
