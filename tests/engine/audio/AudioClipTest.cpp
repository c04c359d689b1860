// Clips read from files: a short one decoded at once, a long one (music) kept on disk and decoded
// on demand, each giving the samples written into the file, checked against the generator that
// wrote them.

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioError.hpp"

#include <gtest/gtest.h>

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 8000;

// Channel c of frame f: a different ramp for each channel, exact in 32-bit float files.
float sampleOf(std::size_t f, int c) {
    return static_cast<float>((f * 7 + static_cast<std::size_t>(c) * 3) % 1000) / 1000.0f - 0.5f;
}

std::string writeWav(const std::string& name, double seconds, int channels) {
    const std::string path =
        ::testing::TempDir() + "ferrowick-clip-" + std::to_string(getpid()) + "-" + name + ".wav";
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_TRUE(file) << sf_strerror(nullptr);
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) samples[f * channels + c] = sampleOf(f, c);
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(file);
    return path;
}

TEST(AudioClip, ALongClipStaysOnDiskAndDecodesTheSameSamplesOnDemand) {
    struct Case {
        double seconds;
        int channels;
        bool onDisk;
    };
    const Case cases[] = {
        {2, 1, false},
        {fw::AudioClip::kKeptOnDisk + 1, 2, true},
        {fw::AudioClip::kKeptOnDisk + 1 + 20, 1, true},
    };
    for (const Case& c : cases) {
        const std::string path =
            writeWav(std::to_string(c.seconds) + "-" + std::to_string(c.channels), c.seconds, c.channels);
        const auto clip = fw::AudioClip::load(path);
        const auto frames = static_cast<std::size_t>(c.seconds * kRate);
        EXPECT_EQ(clip->frames(), frames);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_DOUBLE_EQ(clip->length(), static_cast<double>(frames) / kRate);
        EXPECT_EQ(clip->keptOnDisk(), c.onDisk) << c.seconds << " s";
        // A block in the middle, and one running past the end.
        for (const std::size_t first : {frames / 3, frames - 100}) {
            std::vector<float> block(500 * static_cast<std::size_t>(c.channels), 9.0f);
            const std::size_t got = clip->readFrames(first, 500, block.data());
            EXPECT_EQ(got, std::min<std::size_t>(500, frames - first));
            for (std::size_t i = 0; i < got; ++i)
                for (int ch = 0; ch < c.channels; ++ch)
                    ASSERT_EQ(block[i * c.channels + ch], sampleOf(first + i, ch)) << "frame " << first + i;
        }
        EXPECT_EQ(clip->readFrames(frames, 10, nullptr), 0u);
        EXPECT_EQ(clip->keptOnDisk(), c.onDisk) << "reading blocks keeps nothing";
        // All of them, on the first ask.
        const std::vector<float>& all = clip->samples();
        ASSERT_EQ(all.size(), frames * static_cast<std::size_t>(c.channels));
        for (std::size_t f = 0; f < frames; f += 997) EXPECT_EQ(all[f * c.channels], sampleOf(f, 0));
        EXPECT_FALSE(clip->keptOnDisk());
        std::filesystem::remove(path);
    }
}

TEST(AudioClip, ALongFileCutShortHoldsWhatItHasAndABrokenOneIsAnError) {
    const double seconds = fw::AudioClip::kKeptOnDisk + 5;
    const std::string path = writeWav("cut", seconds, 1);
    // Half its data gone: the header still claims it all.
    const auto data = static_cast<std::uintmax_t>(seconds * kRate) * sizeof(float);
    const auto header = std::filesystem::file_size(path) - data;
    std::filesystem::resize_file(path, header + data / 2);
    const auto clip = fw::AudioClip::load(path);
    const std::size_t held = data / 2 / sizeof(float);
    EXPECT_EQ(clip->frames(), held);
    EXPECT_EQ(clip->keptOnDisk(), static_cast<double>(held) > fw::AudioClip::kKeptOnDisk * kRate);
    EXPECT_EQ(clip->samples().size(), held);
    EXPECT_EQ(clip->samples().back(), sampleOf(held - 1, 0));

    std::filesystem::resize_file(path, 10);
    EXPECT_THROW(fw::AudioClip::load(path), fw::AudioError);
    std::filesystem::remove(path);
}

}  // namespace
