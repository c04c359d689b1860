#pragma once
// How a picture looks to a player with one of the common colour-vision deficiencies, simulated with
// the published matrices of Machado, Oliveira and Fernandes (2009, "A physiologically-based model
// for simulation of color vision deficiency"), at full severity, applied to linear RGB. Used to
// check the train colours and to make simulated screenshots (tools/colourvision).

#include "engine/core/Math.hpp"
#include "engine/platform/Image.hpp"

enum class Deficiency { Protanopia, Deuteranopia, Tritanopia };

class ColourVision {
public:
    static const char* name(Deficiency d);
    // An sRGB colour (0..1) as seen with the deficiency, in sRGB again.
    static fw::Color simulate(fw::Color srgb, Deficiency d);
    static fw::Image simulate(const fw::Image& image, Deficiency d);
    // CIE L*a*b* of an sRGB colour (D65 white), and the CIE 1976 difference of two colours.
    static fw::Vec3 lab(fw::Color srgb);
    static float deltaE(fw::Color a, fw::Color b);
};
