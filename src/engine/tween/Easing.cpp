/*
 * Evaluates easing curves as closed formulas of clamped progress, keeping no state between calls.
 */
#include "engine/tween/Easing.hpp"

#include <algorithm>
#include <cmath>

namespace fw {

float ease(Easing easing, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (easing) {
        case Easing::Linear:
            return t;
        case Easing::QuadIn:
            return t * t;
        case Easing::QuadOut:
            return t * (2 - t);
        case Easing::QuadInOut:
            // Two half-size parabolas meet at the middle: t = 0.25 gives 0.125 and t = 0.75 gives
            // 0.875.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Easing::CubicIn:
            return t * t * t;
        case Easing::CubicOut: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Easing::CubicInOut: {
            const float u = 1 - t;
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
        }
        case Easing::ElasticOut: {
            // A spring released at 0: period 0.3, decaying by 2^-10t.
            if (t == 0 || t == 1) return t;
            constexpr float kPi = 3.14159265358979f;
            // The 0.075 shift is a quarter period, so the sine starts at -1 and the curve near 0.
            // At t = 1 the formula would leave about 1.0005, hence the exact endpoints above.
            return std::pow(2.0f, -10 * t) * std::sin((t - 0.075f) * (2 * kPi) / 0.3f) + 1;
        }
        case Easing::SmoothStep:
            return t * t * (3 - 2 * t);
    }
    return t;
}

}  // namespace fw
