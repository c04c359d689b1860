/*
 * Moves virtual time on frame by frame, as a sum of doubles on the plain clock or in whole ticks
 * once a rate or seed is given. On ticks, beginFrame stops at the earliest of the ordinary frame's
 * end, the next due moment and the run's end. It also moves now(), which is therefore read after
 * it.
 */
#include "app/FrameClock.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::int64_t kShortFrame = FrameClock::kTicksPerSecond / 1000;
// The engine takes a longer frame as this, and its real clock would fall behind the script's.
constexpr std::int64_t kLongestFrame = FrameClock::kTicksPerSecond / 3;

}  // namespace

FrameClock::FrameClock(double seconds, std::optional<int> fps, std::optional<std::uint64_t> uneven)
    : seconds_(seconds),
      paced_(fps || uneven),
      fps_(fps),
      uneven_(uneven.has_value()),
      draws_(uneven.value_or(0)),
      end_(tickAt(seconds)) {}

// The 1e-9 absorbs rounding in the sum, which could otherwise add a frame.
bool FrameClock::running() const {
    return paced_ ? now_ < end_ : plainTime_ + 1e-9 < seconds_;
}

double FrameClock::beginFrame(double nextDue, int targetFrameRate) {
    if (!paced_) {
        const double step = 1.0 / targetFrameRate;
        plainTime_ += step;
        return step;
    }
    std::int64_t next = now_ + (sceneBegins_ ? frameOf(targetFrameRate) : freeFrame(targetFrameRate));
    sceneBegins_ = false;
    const std::int64_t due = tickAt(nextDue);
    if (due <= now_)
        next = std::min(next, now_ + kShortFrame);  // something waits for a frame of its own
    else
        next = std::min(next, due);
    next = std::min(next, end_);
    const std::int64_t start = now_;
    now_ = next;
    return seconds(next - start);
}

double FrameClock::now() const {
    return paced_ ? seconds(now_) : plainTime_;
}

std::int64_t FrameClock::frameOf(int fps) {
    return std::llround(static_cast<double>(kTicksPerSecond) / fps);
}

std::int64_t FrameClock::tickAt(double time) {
    // Negated so that NaN, like infinity, returns here before a cast that cannot hold it.
    if (!(time < 1e9)) return std::numeric_limits<std::int64_t>::max();
    // The product may round a tick off; the loops settle it by the same division now() uses.
    auto t = static_cast<std::int64_t>(std::ceil(time * kTicksPerSecond));
    while (t > 0 && seconds(t - 1) >= time) --t;
    while (seconds(t) < time) ++t;
    return t;
}

std::int64_t FrameClock::freeFrame(int targetFrameRate) {
    const std::int64_t nominal = frameOf(fps_.value_or(targetFrameRate));
    if (!uneven_) return std::min(nominal, kLongestFrame);
    // The draw's top 53 bits give 0 up to 1: at 60 fps, 50 000 ticks become 15 000 to 85 000.
    const double u = 0.3 + 1.4 * static_cast<double>(draws_() >> 11) * 0x1p-53;
    return std::clamp<std::int64_t>(std::llround(static_cast<double>(nominal) * u), 1, kLongestFrame);
}
