// The gradient noise: about -1 to 1, 0 on the lattice, smooth (a small step gives a small change),
// the same for the same seed and point, another pattern for another seed.

#include "engine/services/GradientNoise.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GradientNoise, StaysInRangeIsZeroOnTheLatticeAndVariesSmoothly) {
    const fw::GradientNoise noise;
    float lowest = 0, highest = 0;
    for (int i = 0; i < 4000; ++i) {
        const float x = i * 0.0173f, y = 3 - i * 0.0041f, z = i * 0.0029f + 0.5f;
        const float value = noise.at(x, y, z);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        // Gradients of length at most sqrt(2) over a step of at most 0.02 in each coordinate.
        EXPECT_LE(std::fabs(noise.at(x + 0.001f, y, z) - value), 0.01f) << x;
    }
    EXPECT_GE(lowest, -1.0f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_LT(lowest, -0.3f) << "it does vary";
    EXPECT_GT(highest, 0.3f);
    for (int x = -3; x <= 3; ++x) EXPECT_EQ(noise.at(fw::Vec3(x, 2, -x)), 0.0f);
}

TEST(GradientNoise, ASeedPicksItsOwnRepeatablePattern) {
    const fw::GradientNoise first(0), again(0), other(7);
    int differ = 0;
    for (int i = 0; i < 50; ++i) {
        const fw::Vec3 p(i * 0.37f, i * 0.11f, 1.5f);
        EXPECT_EQ(first.at(p), again.at(p));
        differ += first.at(p) != other.at(p);
    }
    EXPECT_GT(differ, 40);
}

}  // namespace
