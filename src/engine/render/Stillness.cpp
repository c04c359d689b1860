/*
 * Counts for how many frames in a row each key has come back; endFrame swaps the maps, so a key
 * that misses a frame starts again at 1.
 */
#include "engine/render/Stillness.hpp"

#include <algorithm>
#include <utility>

namespace fw {

bool Stillness::stands(std::uint64_t key) {
    const auto last = last_.find(key);
    // With frames_ 3 the counts run 1, 2, 3, 3; repeats within a frame don't advance them.
    const int frames = last == last_.end() ? 1 : std::min(last->second + 1, frames_);
    int& now = now_[key];
    now = std::max(now, frames);
    const bool still = frames >= frames_;
    if (still) stillKey_ += key * 0x9e3779b97f4a7c15ull + 1;  // a sum: the same in any order
    return still;
}

std::uint64_t Stillness::endFrame() {
    last_ = std::move(now_);
    now_.clear();
    return std::exchange(stillKey_, 0);
}

}  // namespace fw
