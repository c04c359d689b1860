/*
 * Turns headings and positions into the values that track pieces and vehicles share: quarter-turn
 * headings and, for a vehicle entering a piece, its direction and the distance already covered.
 * The functions keep no state of their own.
 */
#include "game/track/TrackGrid.hpp"

#include "engine/core/GameObject.hpp"

#include <cmath>

// nearbyint follows the floating-point environment's rounding mode, which the game never changes
// from its default, round to nearest with ties to even.
float TrackGrid::roundHalfEven(float value) {
    return std::nearbyint(value);
}

float TrackGrid::headingRadians(const fw::GameObject& object) {
    return object.heading() * DEG_TO_RAD;
}

float TrackGrid::snapQuarterTurn(float radians) {
    return roundHalfEven(radians / HALF_PI) * HALF_PI;
}

float TrackGrid::foldHalfTurn(float radians) {
    const float folded = std::fmod(radians, PI);
    return folded < 0.2f ? 0.0f : folded;
}

TrackGrid::Entry TrackGrid::straightEntry(fw::Vec2 low, fw::Vec2 high, fw::Vec2 travel, fw::Vec2 at) {
    if (glm::dot(high - low, travel) >= 0) return {1, glm::length(low - at), 0};
    return {0, glm::length(high - at), 0};
}

TrackGrid::Entry TrackGrid::arcEntry(fw::Vec2 centre, float radius, float theta1, float theta2, fw::Vec2 at) {
    const float cx = centre.x, cz = centre.y, r = radius;
    const float e1x = cx + r * std::cos(theta1), e1z = cz + r * std::sin(theta1);
    const float e2x = cx + r * std::cos(theta2), e2z = cz + r * std::sin(theta2);
    const float alpha1 = std::atan2(e1z - cz, e1x - cx);
    float alpha2 = std::atan2(e2z - cz, e2x - cx);
    float beta = std::atan2(at.y - cz, at.x - cx);
    // atan2 answers within -pi to pi, so an arc across that seam is unrolled here: ends at 3pi/4
    // and -3pi/4 become 3pi/4 and 5pi/4.
    if (beta < alpha1) beta += TWO_PI;
    if (alpha2 < alpha1) alpha2 += TWO_PI;
    const float d1 = r * std::fabs(beta - alpha1);
    const float d2 = r * std::fabs(beta - alpha2);
    if (d1 < d2) return {0, d1, d1 / r};
    // s counts from the first end although the distance counts from the second: 0.3 radians short
    // of the second end gives 2.355 units at radius 7.85, and s = 1.2708.
    return {1, d2, HALF_PI - d2 / r};
}
