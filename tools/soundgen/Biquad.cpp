/*
 * Turns a corner frequency and q into second-order filter coefficients through one shared angle
 * calculation, then stores them scaled for process.
 */
#include "Biquad.hpp"

#include "Dsp.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct Angles {
    double cosW, alpha;
};

Angles angles(double freq, double q) {
    // At 44100 Hz the upper limit is 19845 Hz, which keeps w below pi and alpha positive.
    double f = std::clamp(freq, 10.0, 0.45 * kRate);
    double w = 2 * std::numbers::pi * f / kRate;
    return {std::cos(w), std::sin(w) / (2 * q)};
}

}  // namespace

void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
    // Dividing by a0 makes it 1, so process needs no division.
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

void Biquad::lowPass(double freq, double q) {
    auto [c, a] = angles(freq, q);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::highPass(double freq, double q) {
    auto [c, a] = angles(freq, q);
    set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::bandPass(double freq, double q) {
    auto [c, a] = angles(freq, q);
    set(a, 0, -a, 1 + a, -2 * c, 1 - a);
}
