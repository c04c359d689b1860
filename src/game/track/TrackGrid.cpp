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
