/*
 * Reads sound files through libsndfile and serves their samples either from memory or from disk.
 * `load` checks the header, then decodes a short file into memory, or reads a long one through
 * once just to count its frames. A clip left on disk holds its path and that count: `readFrames`
 * opens the file afresh on each call until `samples` has decoded the whole clip and kept it, after
 * which both work from memory.
 */
#include "engine/audio/AudioClip.hpp"

#include "engine/audio/AudioError.hpp"

#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace fw {

std::shared_ptr<const AudioClip> AudioClip::load(const std::string& path) {
    return load(path, std::filesystem::path(path).stem().string());
}

namespace {

// Owns the handle, so it is closed on every way out, the throws included.
struct Opened {
    SNDFILE* file = nullptr;
    SF_INFO info{};
    ~Opened() {
        if (file) sf_close(file);
    }
};

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::load(const std::string& path, std::string name) {
    Opened in;
    in.file = sf_open(path.c_str(), SFM_READ, &in.info);
    const SF_INFO& info = in.info;
    if (!in.file) throw AudioError(path + ": " + sf_strerror(nullptr));
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0)
        throw AudioError(path + ": no audio in the file");
    // The longest music loop is well under a minute: ten minutes of eight channels is no clip of
    // the game, and its samples are not put into memory.
    if (info.channels > 8 || info.samplerate > 192000 || info.frames > sf_count_t(info.samplerate) * 600)
        throw AudioError(path + ": longer than the ten minutes of up to eight channels a clip may hold");
    // Strictly longer: at 44100 Hz, 441000 frames are exactly ten seconds and stay in memory,
    // while 441001 stay on disk.
    const bool onDisk = static_cast<double>(info.frames) > kKeptOnDisk * info.samplerate;
    std::vector<float> samples;
    sf_count_t read = 0;
    if (onDisk) {
        // Through once in blocks, to find what it holds and that it decodes.
        std::vector<float> block(static_cast<std::size_t>(info.samplerate) * info.channels);
        // Each block is one second of sound. The loop ends on 0 both at the end of the file and on
        // a decoding error, which the `sf_error` check below tells apart.
        for (sf_count_t got; (got = sf_readf_float(in.file, block.data(), info.samplerate)) > 0;) read += got;
    } else {
        samples.resize(static_cast<std::size_t>(info.frames) * info.channels);
        read = sf_readf_float(in.file, samples.data(), info.frames);
    }
    if (sf_error(in.file) != SF_ERR_NO_ERROR) throw AudioError(path + ": " + sf_strerror(in.file));
    // A truncated file decodes to what it holds rather than to a tail of zeros.
    if (onDisk)
        return std::shared_ptr<const AudioClip>(new AudioClip(
            std::move(name), path, static_cast<std::size_t>(read), info.samplerate, info.channels));
    samples.resize(static_cast<std::size_t>(read) * info.channels);
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), info.samplerate,
                                             info.channels);
}

// Private, so `make_shared` cannot reach it and `load` uses `new`. It checks nothing itself:
// `load` has already vetted the rate and channels, and `frames` is the count really decoded.
AudioClip::AudioClip(std::string name, std::string path, std::size_t frames, int sampleRate, int channels)
    : name_(std::move(name)),
      path_(std::move(path)),
      decoded_(false),
      frames_(frames),
      sampleRate_(sampleRate),
      channels_(channels) {}

const std::vector<float>& AudioClip::samples() const {
    if (!decoded_) {
        samples_.assign(frames_ * static_cast<std::size_t>(channels_), 0.0f);
        // Must run before `decoded_` is set, or `readFrames` would copy the zeros of `samples_`
        // onto themselves instead of opening the file.
        readFrames(0, frames_, samples_.data());
        decoded_ = true;
    }
    return samples_;
}

std::size_t AudioClip::readFrames(std::size_t first, std::size_t count, float* out) const {
    // Also keeps the subtraction below from wrapping around. With 1000 frames, first 900 and count
    // 300, the count becomes 100.
    if (first >= frames_) return 0;
    count = std::min(count, frames_ - first);
    const auto width = static_cast<std::size_t>(channels_);
    if (decoded_) {
        std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(first * width), count * width, out);
        return count;
    }
    // Silence goes in first, so a file that is gone, changed or shorter leaves zeros and the count
    // returned still holds.
    std::fill_n(out, count * width, 0.0f);
    Opened in;
    in.file = sf_open(path_.c_str(), SFM_READ, &in.info);
    // The decoder writes as many floats per frame as the file has channels, so a file with more of
    // them than before would run past the end of `out`.
    if (!in.file || in.info.channels != channels_ ||
        sf_seek(in.file, static_cast<sf_count_t>(first), SEEK_SET) < 0)
        return count;
    sf_readf_float(in.file, out, static_cast<sf_count_t>(count));
    return count;
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate), channels_(channels) {
    // Guarded because this division comes before the channel check that throws.
    frames_ = channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0;
    if (sampleRate_ < 1) throw std::invalid_argument("audio clip '" + name_ + "': sample rate below 1");
    if (channels_ < 1) throw std::invalid_argument("audio clip '" + name_ + "': no channels");
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0) {
        throw std::invalid_argument("audio clip '" + name_ + "': samples are not whole frames");
    }
}

}  // namespace fw
