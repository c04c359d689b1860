/*
 * Turns the time left into a state of the plane, then counts it down to zero.
 */
#include "game/level/RedCountdown.hpp"

#include "game/level/HighlightPlane.hpp"

#include <cmath>

bool RedCountdown::step(float& time_remaining, float step, HighlightPlane* high) {
    const float r = time_remaining;
    if (high) {
        if (r >= 3) {
            high->setDisabled();
        } else {
            const float f = r < 2 ? 10.0f : 5.0f;
            // Odd slots light the plane: 2.7 s left gives floor(13.5) = 13, enabled; 2.5 s gives
            // 12, disabled.
            if (static_cast<long>(std::floor(r * f)) % 2 == 1)
                high->setEnabled();
            else
                high->setDisabled();
        }
    }
    time_remaining -= step;
    if (time_remaining > 0) return false;
    time_remaining = 0;
    return true;
}
