#pragma once
// A sound: interleaved float samples at full scale -1..1. Clips are shared, immutable values:
// sources keep the clip they play alive, so a clip may be dropped by its owner while it is still
// sounding.
//
// A long clip read from a file (music: longer than `kKeptOnDisk` seconds) stays on disk: loading it
// reads it through once, to know its length and that it decodes, and keeps nothing but that; its
// samples are decoded again when something asks for them (samples(), readFrames()). The headless
// game only moves its voices' places on and never asks, and the sound card's backend decodes it in
// blocks into its own buffer, so no copy of the music is held as floats.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class AudioClip {
public:
    // Decodes any file libsndfile reads (WAV, FLAC, Ogg Vorbis...). The clip is named after the file
    // without folder and extension ("Audio/pito.wav" is "pito"), unless a name is given.
    // Throws AudioError with the path and the decoder's message.
    static std::shared_ptr<const AudioClip> load(const std::string& path);
    static std::shared_ptr<const AudioClip> load(const std::string& path, std::string name);

    // Samples interleaved by channel. Throws std::invalid_argument for a sample rate or channel count
    // below 1, or a sample count that is not a whole number of frames.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels);

    static constexpr double kKeptOnDisk = 10;  // seconds

    const std::string& name() const { return name_; }
    // All of them, decoded on the first call for a clip kept on disk (and held from then on). A file
    // that no longer decodes as it did gives what it still holds, padded with silence.
    const std::vector<float>& samples() const;
    // Decodes frames [first, first + count) into `out` (count x channels floats), without keeping
    // them; returns the frames written (fewer at the end of the clip).
    std::size_t readFrames(std::size_t first, std::size_t count, float* out) const;
    int sampleRate() const { return sampleRate_; }  // frames per second
    int channels() const { return channels_; }
    std::size_t frames() const { return frames_; }
    double length() const { return static_cast<double>(frames()) / sampleRate_; }  // seconds
    // Its samples are on disk, not in memory (until samples() is called).
    bool keptOnDisk() const { return !path_.empty() && !decoded_; }

private:
    AudioClip(std::string name, std::string path, std::size_t frames, int sampleRate, int channels);

    std::string name_;
    std::string path_;  // of a clip kept on disk
    mutable std::vector<float> samples_;
    mutable bool decoded_ = true;
    std::size_t frames_ = 0;
    int sampleRate_;
    int channels_;
};

}  // namespace fw
