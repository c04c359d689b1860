// The one place stb_perlin's functions are compiled; everyone else goes through GradientNoise.
#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

#include "engine/services/GradientNoise.hpp"

namespace fw {

float GradientNoise::at(float x, float y, float z) const {
    // Wrap 0: the noise does not repeat.
    return stb_perlin_noise3_seed(x, y, z, 0, 0, 0, seed_);
}

}  // namespace fw
