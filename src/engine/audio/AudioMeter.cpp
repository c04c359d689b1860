/*
 * Measures the peak and the gated loudness of interleaved samples. For loudness, each channel runs
 * through two filters, the squares are summed per frame, and overlapping blocks are averaged. Two
 * gating passes then drop quiet blocks before the mean is turned into decibels.
 */
#include "engine/audio/AudioMeter.hpp"

#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fw {

namespace {

// A second-order filter with its memory in z1 and z2, so each channel needs its own fresh pair of
// filters.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double step(double x) {
        double y = b0 * x + z1;
        // Uses z2 from the previous sample, so it must be updated before z2.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages (a high shelf of about +4 dB above 1.7 kHz, then a high pass at 38 Hz),
// derived for any sample rate from their analogue prototypes by the bilinear transform; at 48 kHz
// they give the published coefficients.
Biquad shelfStage(int sampleRate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    double k = std::tan(std::numbers::pi * f0 / sampleRate);
    double vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Biquad highPassStage(int sampleRate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    double k = std::tan(std::numbers::pi * f0 / sampleRate);
    double a0 = 1 + k / q + k * k;
    // The leading 1, -2, 1 sum to 0, so a constant offset in the signal is removed.
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

double lufs(double meanSquare) {
    // A mean square of 0.1 gives -10.691; zero is caught because its logarithm is minus infinity.
    return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : AudioMeter::silence;
}

}  // namespace

double AudioMeter::peak(const std::vector<float>& samples) {
    double result = 0;
    for (float s : samples) result = std::max(result, std::abs(static_cast<double>(s)));
    return result;
}

double AudioMeter::peakDb(const std::vector<float>& samples) {
    double p = peak(samples);
    // Full scale 1 gives 0 dB and 0.5 about -6.
    return p > 0 ? 20 * std::log10(p) : silence;
}

double AudioMeter::loudness(const std::vector<float>& samples, int channels, int sampleRate) {
    if (channels < 1 || sampleRate < 1) return silence;
    std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    if (frames == 0) return silence;

    // Squared K-weighted signal summed over channels, frame by frame.
    std::vector<double> power(frames, 0.0);
    for (int c = 0; c < channels; ++c) {
        Biquad shelf = shelfStage(sampleRate), highPass = highPassStage(sampleRate);
        for (std::size_t i = 0; i < frames; ++i) {
            double y = highPass.step(shelf.step(samples[i * channels + c]));
            power[i] += y * y;
        }
    }

    // At 48 kHz a block is 19200 frames and moves on by 4800; a shorter clip is one block of its
    // full length.
    std::size_t block = std::min(frames, static_cast<std::size_t>(0.4 * sampleRate));
    std::size_t hop = std::max<std::size_t>(1, block / 4);
    // Running sums give a block's total with one subtraction.
    std::vector<double> prefix(frames + 1, 0.0);
    for (std::size_t i = 0; i < frames; ++i) prefix[i + 1] = prefix[i] + power[i];
    std::vector<double> blocks;
    for (std::size_t start = 0; start + block <= frames; start += hop) {
        blocks.push_back((prefix[start + block] - prefix[start]) / block);
    }

    auto gatedMean = [&](double gate) {
        double sum = 0;
        int count = 0;
        for (double b : blocks) {
            if (lufs(b) > gate) sum += b, ++count;
        }
        return count ? sum / count : 0.0;
    };
    double ungated = gatedMean(-70);
    if (ungated <= 0) return silence;
    // The gate sits 10 below the first mean: blocks of 0.1 and 0.001 average 0.0505, or about
    // -13.66, so the second block at -30.69 falls under -23.66 and the result is -10.69.
    return lufs(gatedMean(lufs(ungated) - 10));
}

double AudioMeter::peakDb(const AudioClip& clip) {
    return peakDb(clip.samples());
}

double AudioMeter::loudness(const AudioClip& clip) {
    return loudness(clip.samples(), clip.channels(), clip.sampleRate());
}

}  // namespace fw
