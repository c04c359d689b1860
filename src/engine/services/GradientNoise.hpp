#pragma once
// Smooth 3D gradient noise (Perlin's improved noise, from Debian's stb_perlin): a value of about -1
// to 1 that changes gradually with its position and is 0 on every integer lattice point. The same
// seed and point always give the same value, on every platform; seeds pick one of 256 variations.

#include "engine/core/Math.hpp"

namespace fw {

class GradientNoise {
public:
    explicit GradientNoise(int seed = 0) : seed_(seed) {}

    int seed() const { return seed_; }
    float at(float x, float y, float z) const;
    float at(Vec3 point) const { return at(point.x, point.y, point.z); }

private:
    int seed_;
};

}  // namespace fw
