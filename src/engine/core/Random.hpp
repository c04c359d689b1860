#pragma once
// The one seeded random source of a running game. The draws are computed here from the raw
// generator bits, not by the standard library's distributions, so a seed gives the same numbers on
// every platform and standard library.

#include <cstdint>
#include <random>

namespace fw {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) : seed_(seed), engine_(seed) {}

    std::uint64_t seed() const { return seed_; }
    void reseed(std::uint64_t seed) {
        seed_ = seed;
        engine_.seed(seed);
    }
    // A float in [0, 1].
    float value();
    // A float in [min, max].
    float range(float min, float max) { return min + (max - min) * value(); }
    // An int in [min, max) (max excluded, as level content expects); min when max <= min.
    int range(int min, int max);

private:
    std::uint64_t seed_;
    std::mt19937_64 engine_;
};

}  // namespace fw
