/*
 * Turns the time since `begin` into eased values and callbacks; one late call can start, update
 * and complete a tween.
 */
#include "engine/tween/Tween.hpp"

namespace fw {

bool Tween::advance(double now, const std::function<void()>& atStart,
                    const std::function<void(float)>& apply) {
    if (done_) return false;
    const double elapsed = now - begunAt_ - delay;
    if (elapsed < 0) return true;
    // `atStart` may rewrite `from`, so it has to run before the value below is worked out.
    if (!started_) {
        started_ = true;
        if (atStart) atStart();
        if (onStart) onStart();
    }
    const double progress = duration > 0 ? elapsed / duration : 1;
    const bool last = progress >= 1;
    const float value = last ? to : from + (to - from) * ease(easing, static_cast<float>(progress));
    if (apply) apply(value);
    if (onUpdate) onUpdate(value);
    if (!last) return true;
    done_ = true;
    if (onComplete) onComplete();
    return false;
}

}  // namespace fw
