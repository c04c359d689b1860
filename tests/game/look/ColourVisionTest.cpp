// The train colours stay apart for the common colour-vision deficiencies, simulated with the
// published full-severity matrices, and stand out from every era's ground; the shape marks carry the
// rest. A difference of 15 (CIE 1976) is an obvious one at a glance.

#include "game/look/ColourVision.hpp"
#include "game/look/EraStyle.hpp"
#include "game/look/ModelKit.hpp"

#include <gtest/gtest.h>

namespace {

constexpr float kApart = 15;
const Deficiency kAll[] = {Deficiency::Protanopia, Deficiency::Deuteranopia, Deficiency::Tritanopia};

TEST(ColourVision, GreysAreSeenAsThemselvesAndRedTurnsDarkForProtanopia) {
    for (Deficiency d : kAll)
        for (float v : {0.0f, 0.5f, 1.0f}) {
            const fw::Color seen = ColourVision::simulate({v, v, v, 1}, d);
            EXPECT_NEAR(seen.r, v, 0.01f) << ColourVision::name(d);
            EXPECT_NEAR(seen.g, v, 0.01f);
            EXPECT_NEAR(seen.b, v, 0.01f);
        }
    // The textbook effect: a pure red loses most of its lightness to a protanope, not to a tritanope.
    const fw::Color red{1, 0, 0, 1};
    EXPECT_LT(ColourVision::lab(ColourVision::simulate(red, Deficiency::Protanopia)).x,
              ColourVision::lab(red).x - 10);
    EXPECT_NEAR(ColourVision::lab(ColourVision::simulate(red, Deficiency::Tritanopia)).x,
                ColourVision::lab(red).x, 8);
}

TEST(ColourVision, TrainColoursStayApartFromEachOtherAndFromTheGround) {
    for (Deficiency d : kAll) {
        SCOPED_TRACE(ColourVision::name(d));
        for (int a = 1; a <= 4; ++a) {
            const fw::Color seenA = ColourVision::simulate(ModelKit::trainColor(a), d);
            for (int b = a + 1; b <= 4; ++b)
                EXPECT_GT(ColourVision::deltaE(seenA, ColourVision::simulate(ModelKit::trainColor(b), d)),
                          kApart)
                    << "colours " << a << " and " << b;
            for (Era era : {Era::Industrial, Era::FarWest, Era::Modern, Era::Future})
                EXPECT_GT(
                    ColourVision::deltaE(seenA, ColourVision::simulate(EraStyle::palette(era).grass, d)),
                    kApart)
                    << "colour " << a << " on the " << EraStyle::name(era) << " ground";
        }
    }
}

}  // namespace
