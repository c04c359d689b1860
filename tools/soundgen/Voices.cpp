#include "Voices.hpp"

#include "Biquad.hpp"
#include "Oscillator.hpp"
#include "Rng.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

Mono fmBell(double freq, double seconds, double ratio, double index, double tau) {
    Mono out = silence(seconds);
    Oscillator mod, car;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double m = mod.sine(freq * ratio) * index * decay(t, tau * 0.35) * freq * ratio;
        out[i] = static_cast<float>(car.sine(freq + m) * strike(t, 0.001, tau));
    }
    release(out);
    return out;
}

Mono partials(double freq, double seconds, std::initializer_list<double> ratios, double tau, double attack) {
    Mono out = silence(seconds);
    int k = 0;
    for (double r : ratios) {
        double f = freq * r;
        if (f > 0.45 * kRate) continue;
        double amp = 1.0 / (1 + 0.6 * k), partTau = tau / (1 + 0.5 * k);
        // Each partial starts at its own phase so the strike is not one sharp spike.
        Oscillator osc(0.13 * k);
        for (std::size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            out[i] += static_cast<float>(amp * osc.sine(f) * strike(t, attack, partTau));
        }
        ++k;
    }
    release(out);
    return out;
}

Mono whistle(std::initializer_list<double> freqs, double seconds, std::uint64_t seed) {
    Rng rng(seed);
    Mono out = silence(seconds);
    int k = 0;
    for (double f : freqs) {
        Oscillator osc(0.21 * k);
        Biquad breath;
        breath.bandPass(f, 12);
        Biquad wobble;
        wobble.lowPass(6, 0.7);
        for (std::size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // Steam arrives a little flat and settles on the note; the pitch drifts slightly as the
            // pressure wavers.
            double rise = 1 - 0.03 * decay(t, 0.05);
            double drift = 1 + 0.004 * wobble.process(rng.noise() * 8);
            double g = f * rise * drift;
            double tone = osc.sine(g);
            double air = breath.process(rng.noise()) * 2.5;
            out[i] += static_cast<float>((tone + 0.08 * std::sin(4 * std::numbers::pi * osc.phase()) + air) *
                                         gate(t, 0.05, 0.12, seconds));
        }
        ++k;
    }
    for (float& s : out) s /= static_cast<float>(freqs.size());
    return out;
}

Mono blast(double seconds, double size, std::uint64_t seed) {
    Rng rng(seed);
    Mono out = silence(seconds);
    Biquad roar, crack;
    crack.highPass(1200, 0.7);
    Oscillator sub;
    double flutter = 1;
    // The boom's body sits at 50 to 90 Hz with its overtones, where a laptop still moves air and a
    // phone hears the overtones; a larger blast is deeper and longer, not a rumble below hearing.
    const double boomHz = 90 / std::pow(size, 0.35);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The roar darkens as it dies away.
        double cutoff = 520 / std::sqrt(size) + (3200 / size) * std::exp(-t / 0.35);
        if (i % 32 == 0) roar.lowPass(cutoff, 0.9);
        if (i % 512 == 0) flutter = 0.7 + 0.6 * rng.uniform();
        double n = rng.noise();
        double body = roar.process(n) * strike(t, 0.004, 0.32 * size) * flutter;
        double snap = crack.process(n) * strike(t, 0.0005, 0.012);
        double phase = sub.phase();
        double f = boomHz * (0.6 + 0.4 * std::exp(-t / 0.15));
        double tone = sub.sine(f) + 0.5 * std::sin(4 * std::numbers::pi * phase) +
                      0.35 * std::sin(6 * std::numbers::pi * phase) +
                      0.25 * std::sin(8 * std::numbers::pi * phase);
        double boom = tone * strike(t, 0.002, 0.22 * size);
        out[i] = static_cast<float>(1.6 * body + 0.7 * snap + 0.6 * boom);
    }
    saturate(out, 1.6);
    return out;
}

Mono noiseBurst(double seconds, double freq, double q, double attack, double tau, std::uint64_t seed) {
    Rng rng(seed);
    Mono out = silence(seconds);
    Biquad band;
    band.bandPass(freq, q);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        out[i] = static_cast<float>(band.process(rng.noise()) * strike(t, attack, tau));
    }
    // A short burst rings down on its own; a long one is let go gently, not cut.
    fadeEdges(out, 0, std::clamp(seconds / 3, 0.005, 0.15));
    return out;
}

Mono thump(double from, double to, double seconds, double tau) {
    Mono out = silence(seconds);
    Oscillator osc;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = to + (from - to) * std::exp(-t / (tau * 0.5));
        out[i] = static_cast<float>(osc.sine(f) * strike(t, 0.002, tau));
    }
    fadeEdges(out, 0, std::min(0.01, seconds / 4));
    return out;
}
