#include "engine/audio/AudioClip.hpp"

#include "engine/audio/AudioError.hpp"

#include <sndfile.h>

#include <filesystem>
#include <stdexcept>

namespace fw {

std::shared_ptr<const AudioClip> AudioClip::load(const std::string& path) {
    return load(path, std::filesystem::path(path).stem().string());
}

std::shared_ptr<const AudioClip> AudioClip::load(const std::string& path, std::string name) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) throw AudioError(path + ": " + sf_strerror(nullptr));
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
        sf_close(file);
        throw AudioError(path + ": no audio in the file");
    }
    // The longest music loop is well under a minute: ten minutes of eight channels is no clip of
    // the game, and its samples are not put into memory.
    if (info.channels > 8 || info.samplerate > 192000 || info.frames > sf_count_t(info.samplerate) * 600) {
        sf_close(file);
        throw AudioError(path + ": longer than the ten minutes of up to eight channels a clip may hold");
    }
    std::vector<float> samples(static_cast<std::size_t>(info.frames) * info.channels);
    sf_count_t read = sf_readf_float(file, samples.data(), info.frames);
    std::string error = sf_error(file) != SF_ERR_NO_ERROR ? sf_strerror(file) : "";
    sf_close(file);
    if (!error.empty()) throw AudioError(path + ": " + error);
    // A truncated file decodes to what it holds rather than to a tail of zeros.
    samples.resize(static_cast<std::size_t>(read) * info.channels);
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), info.samplerate,
                                             info.channels);
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate), channels_(channels) {
    if (sampleRate_ < 1) throw std::invalid_argument("audio clip '" + name_ + "': sample rate below 1");
    if (channels_ < 1) throw std::invalid_argument("audio clip '" + name_ + "': no channels");
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0) {
        throw std::invalid_argument("audio clip '" + name_ + "': samples are not whole frames");
    }
}

}  // namespace fw
