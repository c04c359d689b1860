// colour_vision IN.png OUT_PREFIX: writes OUT_PREFIX-protanopia.png, -deuteranopia.png and
// -tritanopia.png, each the picture as seen with that deficiency, and prints, for the four train
// colours, the smallest CIE 1976 difference between any two of them as each deficiency sees them.

#include "engine/platform/PngFile.hpp"
#include "game/look/ColourVision.hpp"
#include "game/look/ModelKit.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: colour_vision IN.png OUT_PREFIX\n");
        return 2;
    }
    try {
        const fw::Image image = fw::PngFile::read(argv[1]);
        for (Deficiency d : {Deficiency::Protanopia, Deficiency::Deuteranopia, Deficiency::Tritanopia}) {
            const std::string out = std::string(argv[2]) + "-" + ColourVision::name(d) + ".png";
            fw::PngFile::write(out, ColourVision::simulate(image, d));
            float nearest = 1e9f;
            for (int a = 1; a <= 4; ++a)
                for (int b = a + 1; b <= 4; ++b)
                    nearest = std::min(
                        nearest, ColourVision::deltaE(ColourVision::simulate(ModelKit::trainColor(a), d),
                                                      ColourVision::simulate(ModelKit::trainColor(b), d)));
            std::printf("%s: %s; nearest two train colours %.1f apart (CIE76)\n", ColourVision::name(d),
                        out.c_str(), nearest);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "colour_vision: %s\n", e.what());
        return 1;
    }
    return 0;
}
