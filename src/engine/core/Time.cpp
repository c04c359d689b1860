#include "engine/core/Time.hpp"

#include <algorithm>

namespace fw {

void Time::beginFrame(double realStep) {
    realStep = std::clamp(realStep, 0.0, kMaximumFrameStep);
    ++frameCount_;
    realtime_ += realStep;
    unscaledDeltaTime_ = realStep;
    if (!smoothStarted_) {
        smoothDeltaTime_ = realStep;
        smoothStarted_ = true;
    } else {
        smoothDeltaTime_ += (realStep - smoothDeltaTime_) * 0.2;
    }
    deltaTime_ = realStep * timeScale_;
    time_ += deltaTime_;
}

bool Time::beginFixedStep() {
    // A small tolerance keeps the count of fixed steps per frame exact when the frame step is a
    // multiple of the fixed step but rounding made the sum fall just short.
    if (fixedTime_ + fixedDeltaTime_ > time_ + 1e-9) return false;
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
    return true;
}

}  // namespace fw
