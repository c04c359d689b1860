#include "engine/core/Time.hpp"

#include <algorithm>
#include <cmath>

namespace fw {

void Time::Clock::add(double step) {
    // Neumaier's summation: keeps the rounding error of every addition in `carry`.
    const double next = sum + step;
    carry += std::fabs(sum) >= std::fabs(step) ? (sum - next) + step : (step - next) + sum;
    sum = next;
}

void Time::beginFrame(double realStep) {
    realStep = std::clamp(realStep, 0.0, kMaximumFrameStep);
    ++frameCount_;
    realClock_.add(realStep);
    realtime_ = realClock_.value();
    unscaledDeltaTime_ = realStep;
    if (!smoothStarted_) {
        smoothDeltaTime_ = realStep;
        smoothStarted_ = true;
    } else {
        smoothDeltaTime_ += (realStep - smoothDeltaTime_) * 0.2;
    }
    deltaTime_ = realStep * timeScale_;
    timeClock_.add(deltaTime_);
    time_ = timeClock_.value();
}

bool Time::beginFixedStep() {
    // A small tolerance keeps the count of fixed steps per frame exact when the frame step is a
    // multiple of the fixed step but rounding made the sum fall just short.
    if (fixedTime_ + fixedDeltaTime_ > time_ + 1e-9) return false;
    fixedClock_.add(fixedDeltaTime_);
    fixedTime_ = fixedClock_.value();
    inFixedStep_ = true;
    return true;
}

}  // namespace fw
