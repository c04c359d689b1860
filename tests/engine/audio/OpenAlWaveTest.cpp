// The OpenAL path end to end: OpenAL Soft's wave writer stands in for a sound card, and the file it
// writes must hold what was played.

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/audio/AudioMeter.hpp"
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <thread>
#include <vector>

namespace {

std::filesystem::path waveDir() {
    return std::filesystem::temp_directory_path() / ("ferrowick-alsoft-" + std::to_string(::getpid()));
}

// OpenAL Soft reads its configuration once per process, at its first call, so the wave writer is set
// up before any test runs.
class WaveWriterConfig : public ::testing::Environment {
public:
    void SetUp() override {
        std::filesystem::create_directories(waveDir());
        std::ofstream conf(waveDir() / "alsoft.conf");
        conf << "[general]\ndrivers = wave\nfrequency = 44100\n[wave]\nfile = "
             << (waveDir() / "out.wav").string() << "\n";
        conf.close();
        ::setenv("ALSOFT_CONF", (waveDir() / "alsoft.conf").c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(waveDir()); }
};

const auto* const kWaveWriter = ::testing::AddGlobalTestEnvironment(new WaveWriterConfig);

TEST(OpenAlAudio, PlayedClipReachesTheDeviceOutput) {
    fw::Log log;
    {
        fw::AudioEngine audio(log, fw::AudioBackend::OpenAl);
        ASSERT_FALSE(audio.isHeadless()) << "the wave writer did not open";
        std::vector<float> samples(44100 / 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * i / 44100.0));
        }
        fw::AudioSource s = audio.createSource("test");
        s.setClip(std::make_shared<const fw::AudioClip>("a440", std::move(samples), 44100, 1));
        s.play();
        // The writer mixes in real time; give it the clip's length and a little more.
        for (int i = 0; i < 24; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            audio.update(0.03);
        }
        EXPECT_FALSE(s.isPlaying());
        ASSERT_EQ(audio.soundsStarted().size(), 1u);
        EXPECT_EQ(audio.soundsStarted()[0].clip, "a440");
    }  // closing the device finishes the file

    auto out = fw::AudioClip::load((waveDir() / "out.wav").string());
    ASSERT_GT(out->frames(), 0u);
    double peak = fw::AudioMeter::peak(out->samples());
    EXPECT_GT(peak, 0.2);
    EXPECT_LT(peak, 0.9);
    // And it is the tone that was played: count rising zero crossings in the loud part.
    const int ch = out->channels();
    int crossings = 0;
    std::size_t loud = 0;
    for (std::size_t i = 1; i < out->frames(); ++i) {
        float a = out->samples()[(i - 1) * ch], b = out->samples()[i * ch];
        if (std::abs(b) > 0.05f) ++loud;
        if (a < 0 && b >= 0) ++crossings;
    }
    double seconds = static_cast<double>(loud) / out->sampleRate();
    EXPECT_GT(seconds, 0.3);
    EXPECT_NEAR(crossings / 0.5, 440, 30);
}

// A clip kept on disk (music) goes to the device decoded block by block from its file: what the
// device plays is the file's tone, and the clip still holds no samples of its own.
TEST(OpenAlAudio, AClipKeptOnDiskReachesTheDeviceOutputFromItsFile) {
    const std::filesystem::path file = waveDir() / "long-a440.wav";
    {
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
        ASSERT_TRUE(out) << sf_strerror(nullptr);
        const auto frames = static_cast<std::size_t>((fw::AudioClip::kKeptOnDisk + 2) * 44100);
        std::vector<float> samples(frames);
        for (std::size_t i = 0; i < frames; ++i)
            samples[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * i / 44100.0));
        sf_writef_float(out, samples.data(), static_cast<sf_count_t>(frames));
        sf_close(out);
    }
    std::filesystem::remove(waveDir() / "out.wav");
    fw::Log log;
    {
        fw::AudioEngine audio(log, fw::AudioBackend::OpenAl);
        ASSERT_FALSE(audio.isHeadless()) << "the wave writer did not open";
        const auto clip = fw::AudioClip::load(file.string());
        ASSERT_TRUE(clip->keptOnDisk());
        fw::AudioSource s = audio.createSource("test");
        s.setClip(clip);
        s.play();
        for (int i = 0; i < 20; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            audio.update(0.03);
        }
        s.stop();
        EXPECT_TRUE(clip->keptOnDisk()) << "the device's buffer was filled without a float copy";
    }
    auto out = fw::AudioClip::load((waveDir() / "out.wav").string());
    ASSERT_GT(out->frames(), 0u);
    const int ch = out->channels();
    const std::vector<float>& played = out->samples();
    int crossings = 0;
    std::size_t loud = 0, first = 0, last = 0;
    for (std::size_t i = 1; i < out->frames(); ++i) {
        float a = played[(i - 1) * ch], b = played[i * ch];
        if (std::abs(b) > 0.05f) {
            if (!loud++) first = i;
            last = i;
        }
        if (a < 0 && b >= 0) ++crossings;
    }
    ASSERT_GT(loud, 0u);
    const double seconds = static_cast<double>(last - first) / out->sampleRate();
    EXPECT_GT(fw::AudioMeter::peak(played), 0.2);
    EXPECT_GT(seconds, 0.3);
    EXPECT_NEAR(crossings / seconds, 440, 30);
}

}  // namespace
