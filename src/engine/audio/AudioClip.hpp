#pragma once
// A sound decoded whole into memory: interleaved float samples at full scale -1..1.
// Clips are shared, immutable values: sources keep the clip they play alive, so a clip may be
// dropped by its owner while it is still sounding.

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

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }  // frames per second
    int channels() const { return channels_; }
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double length() const { return static_cast<double>(frames()) / sampleRate_; }  // seconds

private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
    int channels_;
};

}  // namespace fw
