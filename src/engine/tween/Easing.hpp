#pragma once
// Easing curves: progress t in [0, 1] to eased progress, 0 at t = 0 and 1 at t = 1 (elastic ease-out
// overshoots 1 on the way).

namespace fw {

enum class Easing {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    ElasticOut,
    SmoothStep
};

// t is clamped to [0, 1] first.
float ease(Easing easing, float t);

}  // namespace fw
