#pragma once
// The four looks of the game's worlds, each with one palette that every model of that era is painted
// from: industrial (soot, brick and slate under a hazy sky), far west (sand, sun-bleached planks and
// red rock), modern (lawns, concrete and red tiles under a clear sky) and future (pale panels, glass
// and cyan light at dusk). Worlds 0 and 4 are industrial, 1 and 5 far west, 2 and 6 modern, 3 future.

#include "engine/core/Math.hpp"

#include <string>
#include <string_view>

namespace fw {
class Engine;
}

enum class Era { Industrial, FarWest, Modern, Future };

struct Palette {
    fw::Color grass, grassDark, earth, earthDark, water;
    fw::Color ballast, sleeper, rail, asphalt, marking;
    fw::Color wall, wallTrim, roof, wood, stone, metal, dark, glass, accent, light;
    fw::Color foliage, foliageDark, trunk;
    fw::Color sky;                             // the camera's background
    fw::Color sun, skyAmbient, groundAmbient;  // the scene's light
    float sunIntensity;
};

class EraStyle {
public:
    static const Palette& palette(Era era);
    static Era ofWorld(int world);  // LevelSelection's world index, 0 to 6
    // "industrial", "farwest", "modern", "future"; false for anything else.
    static bool fromName(std::string_view name, Era& into);
    static std::string name(Era era);
    // The era of the scene being built: its Diorama's, else industrial.
    static Era ofScene(fw::Engine& engine);
};
