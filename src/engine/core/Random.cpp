#include "engine/core/Random.hpp"

namespace fw {

float Random::value() {
    // 24 bits: every float in [0, 1] at this spacing is exact.
    const std::uint64_t bits = engine_() >> 40;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(engine_() % span));
}

}  // namespace fw
