#pragma once
// Level measurements of a sound, used to keep a library of clips at one loudness and below full
// scale. Loudness follows the broadcast loudness method (K-weighting, 400 ms blocks overlapping by
// 75 %, an absolute gate at -70 and a relative gate 10 below the mean), with one change for sound
// effects: a clip shorter than a block is measured as a single block of its own length.

#include <vector>

namespace fw {

class AudioClip;

class AudioMeter {
public:
    // What `loudness` answers for silence.
    static constexpr double silence = -200;

    // Largest absolute sample, as a ratio of full scale (0..1 for an unclipped clip).
    static double peak(const std::vector<float>& samples);
    // The same in decibels relative to full scale (dBFS); `silence` for all zeros.
    static double peakDb(const std::vector<float>& samples);
    // Gated loudness in LUFS of interleaved samples.
    static double loudness(const std::vector<float>& samples, int channels, int sampleRate);

    static double peakDb(const AudioClip& clip);
    static double loudness(const AudioClip& clip);
};

}  // namespace fw
