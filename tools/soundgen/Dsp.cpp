/*
 * Shapes sample buffers in place and brings finished clips to a target loudness. Times in seconds
 * become frame counts through frames, so buffer lengths, mix positions and fades round alike. The
 * level stage measures loudness, applies one gain, and limits only if a peak is then too high,
 * repeating because limiting changes the loudness again. The limiter works out its whole gain
 * curve before it touches a sample.
 */
#include "Dsp.hpp"

#include "Biquad.hpp"

#include "engine/audio/AudioMeter.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

std::size_t frames(double seconds) {
    // Rounds to the nearest frame, and negative times count as zero: 0.003 s is 132.3 frames, so
    // 132.
    return static_cast<std::size_t>(std::max(0.0, seconds) * kRate + 0.5);
}

Mono silence(double seconds) {
    return Mono(frames(seconds), 0.0f);
}

double decay(double t, double tau) {
    return t < 0 ? 0 : std::exp(-t / tau);
}

double strike(double t, double attack, double tau) {
    if (t < 0) return 0;
    // Reaches 1 at t = attack, where the decay starts from 1, so the two join without a step. A
    // zero attack skips this line and its division.
    if (t < attack) return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    return std::exp(-(t - attack) / tau);
}

double gate(double t, double attack, double release, double length) {
    if (t < 0 || t > length) return 0;
    double up = t < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack) : 1.0;
    double left = length - t;
    double down = left < release ? 0.5 - 0.5 * std::cos(std::numbers::pi * left / release) : 1.0;
    // When the ramps overlap in a short gate, their product stays below 1.
    return up * down;
}

double midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12);
}

void fadeEdges(Mono& x, double inSeconds, double outSeconds) {
    // Each fade is capped at the buffer's length. A zero-length fade runs no loop, so nothing is
    // divided by zero.
    std::size_t in = std::min(frames(inSeconds), x.size()), out = std::min(frames(outSeconds), x.size());
    for (std::size_t i = 0; i < in; ++i)
        x[i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / in));
    for (std::size_t i = 0; i < out; ++i) {
        x[x.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / out));
    }
}

void release(Mono& x) {
    double seconds = static_cast<double>(x.size()) / kRate;
    // A 0.5 s buffer fades over 0.15 s, while a 2 s one stops at the 0.25 s limit.
    fadeEdges(x, 0, std::clamp(0.3 * seconds, 0.03, 0.25));
}

void highPass(Mono& x, double freq) {
    Biquad filter;
    // A q of 0.7071 gives the flattest pass band, with no bump at the corner.
    filter.highPass(freq, 0.7071);
    for (float& s : x) s = static_cast<float>(filter.process(s));
}

void mixInto(Mono& dst, const Mono& src, double at, double gain) {
    std::size_t start = frames(at);
    // Grows before adding, and any gap is silence: a 6174-frame clip mixed at 0.17 s (frame 7497)
    // needs 13671 frames.
    if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[start + i] += static_cast<float>(src[i] * gain);
}

void mixCircular(Mono& dst, const Mono& src, std::size_t at, double gainValue) {
    // The length of dst stays fixed, so it must not be empty when src has samples; a longer src
    // wraps more than once.
    for (std::size_t i = 0; i < src.size(); ++i)
        dst[(at + i) % dst.size()] += static_cast<float>(src[i] * gainValue);
}

void saturate(Mono& x, double drive) {
    // Output stays within 1 / drive, so drive must not be zero. With drive 2, a sample of 1
    // becomes about 0.48.
    for (float& s : x) s = static_cast<float>(std::tanh(s * drive) / drive);
}

void trimTail(Mono& x, double belowPeakDb, double keep) {
    float peak = 0;
    for (float s : x) peak = std::max(peak, std::abs(s));
    // 50 dB below the peak is about 0.0032 of it. An all-zero buffer gives threshold 0, which no
    // sample is below, so it keeps its length.
    const double threshold = peak * std::pow(10.0, -belowPeakDb / 20);
    std::size_t end = x.size();
    while (end > 0 && std::abs(x[end - 1]) < threshold) --end;
    // The min stops keep from lengthening a buffer whose tail is already short.
    x.resize(std::min(x.size(), end + frames(keep)));
}

namespace {

double gainFor(const std::vector<float>& samples, int channels, double targetLufs) {
    double now = fw::AudioMeter::loudness(samples, channels, kRate);
    // Silence has no usable loudness, so it keeps gain 1. A clip 6 dB under the target gets about
    // 2.
    return now <= fw::AudioMeter::silence ? 1.0 : std::pow(10.0, (targetLufs - now) / 20);
}

// A look-ahead peak limiter: the gain needed at each frame is spread over a window on both sides by
// a running minimum, released slowly, then smoothed by a moving average of half the window; every
// gain in an average is already at or below what the peak needs, so no frame exceeds the ceiling.
void limit(std::vector<float>& samples, int channels, double ceiling, bool circular) {
    const std::size_t n = samples.size() / channels;
    const std::size_t look = frames(0.003);
    std::vector<double> need(n, 1.0);
    for (std::size_t i = 0; i < n; ++i) {
        double peak = 0;
        for (int c = 0; c < channels; ++c)
            peak = std::max(peak, std::abs(static_cast<double>(samples[i * channels + c])));
        // The loudest channel sets the need for the whole frame: a peak of 1.25 under a ceiling of
        // 1 needs 0.8.
        if (peak > ceiling) need[i] = ceiling / peak;
    }
    auto at = [&](long i) -> double {
        // The remainder of a negative i is negative, so n is added: with n = 100, i = -1 reads
        // frame 99.
        if (circular) return need[((i % static_cast<long>(n)) + n) % n];
        return i < 0 || i >= static_cast<long>(n) ? 1.0 : need[i];
    };
    // Running minimum over [i - 2 look, i + 2 look] with a monotonic queue.
    const long reach = static_cast<long>(2 * look);
    const long lead = circular ? static_cast<long>(n) : 0;  // a second lap settles the release
    std::vector<double> gain(n, 1.0);
    std::deque<std::pair<long, double>> window;
    double released = 1.0;
    const double release = 1.0 - std::exp(-1.0 / (0.08 * kRate));
    // Starts early so that the queue already holds the first frames when i reaches 0.
    for (long i = -lead - reach; i < static_cast<long>(n); ++i) {
        long incoming = i + reach;
        double v = at(incoming);
        while (!window.empty() && window.back().second >= v) window.pop_back();
        // Values rise from front to back, so the front is the window's minimum. The entry just
        // added is always inside the window, so the queue can't run empty.
        window.emplace_back(incoming, v);
        while (window.front().first < i - reach) window.pop_front();
        double m = window.front().second;
        // Falls to a lower minimum at once but recovers with a time constant of 0.08 s.
        released = std::min(m, released + (1.0 - released) * release);
        if (i >= 0) gain[i] = released;
    }
    // Moving average over look frames either side (circular or clamped at the ends).
    std::vector<double> smooth(n);
    const long half = static_cast<long>(look);
    auto g = [&](long i) -> double {
        if (circular) return gain[((i % static_cast<long>(n)) + n) % n];
        return gain[std::clamp(i, 0L, static_cast<long>(n) - 1)];
    };
    double sum = 0;
    for (long k = -half; k <= half; ++k) sum += g(k);
    for (long i = 0; i < static_cast<long>(n); ++i) {
        smooth[i] = sum / (2 * half + 1);
        // Slides the sum one frame on instead of adding up all 265 gains again.
        sum += g(i + half + 1) - g(i - half);
    }
    for (std::size_t i = 0; i < n; ++i) {
        // One gain for every channel of a frame keeps the stereo balance.
        for (int c = 0; c < channels; ++c) samples[i * channels + c] *= static_cast<float>(smooth[i]);
    }
}

}  // namespace

void level(std::vector<float>& samples, int channels, double targetLufs, double ceiling, bool circular) {
    for (int pass = 0; pass < 4; ++pass) {
        double g = gainFor(samples, channels, targetLufs);
        for (float& s : samples) s = static_cast<float>(s * g);
        if (fw::AudioMeter::peak(samples) <= ceiling) return;
        // Aiming 2 % under the ceiling leaves the next pass room for a small gain before it must
        // limit again.
        limit(samples, channels, ceiling * 0.98, circular);
    }
    // Whatever loudness is left, the peaks stay below the ceiling.
    double p = fw::AudioMeter::peak(samples);
    if (p > ceiling) {
        for (float& s : samples) s = static_cast<float>(s * ceiling / p);
    }
}
