#pragma once
// One tween: a value eased from `from` to `to` over `duration` seconds after `delay` seconds, on game
// time (stands still while the game is paused) or real time. Callbacks, in this order: onStart once
// when the delay is over, onUpdate with the value at every step from then on (the last step gives
// exactly `to`), onComplete once after that last step. A TweenPlayer steps its object's tweens every
// frame; `advance` is the step itself.

#include "engine/tween/Easing.hpp"

#include <functional>

namespace fw {

enum class TweenClock { GameTime, RealTime };

struct Tween {
    float from = 0, to = 1;
    double duration = 1;  // seconds; 0 or less: done at the first step after the delay
    double delay = 0;     // seconds
    Easing easing = Easing::Linear;
    TweenClock clock = TweenClock::GameTime;
    std::function<void()> onStart;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;

    // --- the running state ---
    // Starts counting at `now` (seconds on the tween's clock).
    void begin(double now) {
        begunAt_ = now;
        started_ = done_ = false;
    }
    // Steps to `now`: calls the callbacks that fall due. For the player that drives it, `atStart`
    // runs just before onStart and `apply` gets each value just before onUpdate (both may be empty).
    // Returns false once the tween is complete.
    bool advance(double now, const std::function<void()>& atStart = {},
                 const std::function<void(float)>& apply = {});
    bool started() const { return started_; }
    bool done() const { return done_; }

private:
    double begunAt_ = 0;
    bool started_ = false, done_ = false;
};

}  // namespace fw
