#pragma once
// The five seconds a light stays red or a crossing stays closed, counted in physics steps: the
// piece's plane is grey for the first two, then blinks, five changes a second and ten in the last
// two seconds. Shared by the light and the crossing, which differ only in what they hold.

class HighlightPlane;

struct RedCountdown {
    static constexpr float kSeconds = 5;

    // One physics step of `step` seconds with `time_remaining` left before it: sets the plane for
    // this step and counts down. True when the time is up (then `time_remaining` is 0).
    static bool step(float& time_remaining, float step, HighlightPlane* high);
};
