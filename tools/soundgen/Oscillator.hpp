/*
 * Each waveform method returns the value at the current phase and then advances it, so calling two
 * of them for one sample moves the oscillator twice.
 */
#pragma once
// A phase-accumulating oscillator whose frequency may change every sample. Saw and square are
// band-limited with polyBLEP so high notes do not alias into hiss.

#include "Dsp.hpp"

#include <cmath>
#include <numbers>

class Oscillator {
public:
    explicit Oscillator(double phase = 0) : phase_(phase) {}

    double sine(double freq) {
        double v = std::sin(2 * std::numbers::pi * phase_);
        step(freq);
        return v;
    }
    double saw(double freq) {
        double dt = freq / kRate;
        double v = 2 * phase_ - 1 - blep(phase_, dt);
        step(freq);
        return v;
    }
    double square(double freq) {
        double dt = freq / kRate;
        double v = (phase_ < 0.5 ? 1.0 : -1.0) + blep(phase_, dt) - blep(std::fmod(phase_ + 0.5, 1.0), dt);
        step(freq);
        return v;
    }
    double triangle(double freq) {
        double v = 1 - 4 * std::abs(phase_ - 0.5);
        step(freq);
        return v;
    }
    double phase() const { return phase_; }

private:
    // Phase counts cycles, not radians; subtracting the floor wraps it to 0..1 even when
    // modulation drives the frequency negative: -0.2 becomes 0.8.
    void step(double freq) {
        phase_ += freq / kRate;
        phase_ -= std::floor(phase_);
    }
    // Smooths a jump at phase 0 over one sample either side. At t = 0 it gives -1, so saw yields
    // -1 + 1 = 0, midway through its drop.
    static double blep(double t, double dt) {
        if (dt <= 0) return 0;
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1;
        }
        if (t > 1 - dt) {
            t = (t - 1) / dt;
            return t * t + t + t + 1;
        }
        return 0;
    }
    double phase_;
};
