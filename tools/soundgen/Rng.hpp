#pragma once
// The generator's only source of randomness: a fixed-seed xorshift, so every build writes the same
// bytes.

#include <cstdint>

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
        if (state_ == 0) state_ = 1;
    }
    std::uint64_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }  // 0..1
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double noise() { return 2 * uniform() - 1; }  // white, -1..1

private:
    std::uint64_t state_;
};
