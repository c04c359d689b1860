/*
 * Turns sRGB colours into linear light and works on them there, either to simulate a deficiency or
 * to measure colour difference. The image overload of simulate runs the single-colour one pixel by
 * pixel, and deltaE compares two results of lab. Nothing is kept between calls.
 */
#include "game/look/ColourVision.hpp"

#include <cmath>
#include <cstdint>

namespace {

// Rows of the severity-1.0 matrices, linear RGB in, linear RGB out.
constexpr float kMatrices[3][3][3] = {
    {{0.152286f, 1.052583f, -0.204868f},
     {0.114503f, 0.786281f, 0.099216f},
     {-0.003882f, -0.048116f, 1.051998f}},
    {{0.367322f, 0.860646f, -0.227968f},
     {0.280085f, 0.672501f, 0.047413f},
     {-0.011820f, 0.042940f, 0.968881f}},
    {{1.255528f, -0.076749f, -0.178779f},
     {-0.078411f, 0.930809f, 0.147602f},
     {0.004733f, 0.691367f, 0.303900f}},
};

float toLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float toSrgb(float c) {
    // Matrix rows have negative terms, so results can leave 0..1: pure blue under protanopia gives
    // red -0.204868, which becomes 0 here. The clamp also keeps pow from a negative base.
    c = std::fmin(1.0f, std::fmax(0.0f, c));
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

}  // namespace

const char* ColourVision::name(Deficiency d) {
    switch (d) {
        case Deficiency::Protanopia:
            return "protanopia";
        case Deficiency::Deuteranopia:
            return "deuteranopia";
        default:
            return "tritanopia";
    }
}

fw::Color ColourVision::simulate(fw::Color srgb, Deficiency d) {
    // The enum value is the matrix index, so the order of Deficiency must match kMatrices.
    const auto& m = kMatrices[static_cast<int>(d)];
    const float in[3] = {toLinear(srgb.r), toLinear(srgb.g), toLinear(srgb.b)};
    float outc[3];
    // Each row sums to 1 within rounding, so greys and white come through unchanged.
    for (int i = 0; i < 3; ++i) outc[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
    return {toSrgb(outc[0]), toSrgb(outc[1]), toSrgb(outc[2]), srgb.a};
}

fw::Image ColourVision::simulate(const fw::Image& image, Deficiency d) {
    fw::Image out = image;
    // Four bytes a pixel, with alpha left as copied. Adding 3 to i, not subtracting it from the
    // unsigned size, keeps an empty image from wrapping round.
    for (std::size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
        const fw::Color c =
            simulate({out.rgba[i] / 255.0f, out.rgba[i + 1] / 255.0f, out.rgba[i + 2] / 255.0f, 1}, d);
        out.rgba[i] = static_cast<std::uint8_t>(std::lround(c.r * 255));
        out.rgba[i + 1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
        out.rgba[i + 2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
    }
    return out;
}

fw::Vec3 ColourVision::lab(fw::Color srgb) {
    const float r = toLinear(srgb.r), g = toLinear(srgb.g), b = toLinear(srgb.b);
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    // The straight segment near zero makes black come out at L = 0: 116 * (16 / 116) - 16.
    const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

float ColourVision::deltaE(fw::Color a, fw::Color b) {
    return glm::length(lab(a) - lab(b));
}
