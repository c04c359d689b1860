// The synthesised sound library: every name the game plays is there, decodes, is not empty, stays
// below full scale, sits within one loudness band, starts and ends without a jump, and the music
// loops join without a click.

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioError.hpp"
#include "engine/audio/AudioMeter.hpp"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>

namespace {

const std::string kAudioDir = std::string(FERROWICK_GENERATED_DIR) + "/Audio";

struct Entry {
    const char* name;
    bool loop;
};

// Every clip the game names: effects played by name, the departure sounds of the three locomotive
// families, resources loaded by path, the interactive pieces' click and activate sounds and the music.
const Entry kLibrary[] = {
    {"click", false},
    {"error", false},
    {"ding_clip", false},
    {"yahoo_clip", false},
    {"try_again_clip1", false},
    {"try_again_clip2", false},
    {"greenlight_clip", false},
    {"click_rail", false},
    {"Rail banco", false},
    {"passenger_up", false},
    {"passenger_full", false},
    {"Collect_XP", false},
    {"tren_freno", false},
    {"success_clip", false},
    {"cow", false},
    {"explosion", false},
    {"petardos", false},
    {"teleport", false},
    {"tren_arranca", false},
    {"tren_arranca_mod", false},
    {"tren_arranca_ave", false},
    {"pito", false},
    {"Dinamita/Dinamita mecha", false},
    {"Dinamita/Dinamita explosion", false},
    {"click_switch", false},
    {"click_light", false},
    {"click_barrier", false},
    {"click_speedup", false},
    {"click_station", false},
    {"click_bank", false},
    {"click_rocks", false},
    {"activate_piece", false},
    {"music_menu", true},
    {"music_level", true},
    {"music_story", true},
};

std::shared_ptr<const fw::AudioClip> load(const std::string& name) {
    return fw::AudioClip::load(kAudioDir + "/" + name + ".wav");
}

// A seam clicks when the waveform's curvature jumps there. Join the loop's last 5 ms to its first
// 5 ms and compare the second differences that straddle the join with their spread on the quieter
// side of it: in a seamless loop the join is one more sample, in a cut one it stands far out. (Within
// these loops no sample stands out more than about 5 times; a cut stands out 10 to 100 times.)
bool seamless(const fw::AudioClip& clip, std::string& why) {
    const int ch = clip.channels();
    const std::size_t n = clip.frames(), w = static_cast<std::size_t>(clip.sampleRate() / 200);
    if (n < 4 * w) {
        why = "too short to loop";
        return false;
    }
    auto spread = [](const std::vector<double>& d, std::size_t from, std::size_t to) {
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += d[i] * d[i];
        return std::sqrt(sum / static_cast<double>(to - from));
    };
    for (int c = 0; c < ch; ++c) {
        std::vector<double> joined;
        for (std::size_t i = n - w; i < n; ++i) joined.push_back(clip.samples()[i * ch + c]);
        for (std::size_t i = 0; i < w; ++i) joined.push_back(clip.samples()[i * ch + c]);
        std::vector<double> d2;  // d2[k] is centred on joined[k + 1]
        for (std::size_t i = 1; i + 1 < joined.size(); ++i)
            d2.push_back(joined[i + 1] - 2 * joined[i] + joined[i - 1]);
        double atSeam = std::max(std::abs(d2[w - 2]), std::abs(d2[w - 1]));
        double quieter = std::min(spread(d2, 0, w - 3), spread(d2, w + 1, d2.size()));
        if (atSeam > 10 * quieter + 1e-4) {
            why = "channel " + std::to_string(c) + ": jump " + std::to_string(atSeam) + " against spread " +
                  std::to_string(quieter);
            return false;
        }
    }
    return true;
}

TEST(ClipLibrary, EveryClipDecodesUnclippedAndWithinOneLoudnessBand) {
    double quietest = 0, loudest = -1000;
    std::string quietName, loudName;
    for (const Entry& e : kLibrary) {
        SCOPED_TRACE(e.name);
        std::shared_ptr<const fw::AudioClip> clip;
        ASSERT_NO_THROW(clip = load(e.name));
        EXPECT_EQ(clip->name(), std::filesystem::path(e.name).filename().string());
        EXPECT_GT(clip->frames(), static_cast<std::size_t>(clip->sampleRate() / 50));  // over 20 ms
        EXPECT_LT(clip->length(), 30.0);
        EXPECT_LE(fw::AudioMeter::peakDb(*clip), -0.9);
        double lufs = fw::AudioMeter::loudness(*clip);
        EXPECT_GT(lufs, -40.0);
        if (lufs < quietest || quietName.empty()) quietest = lufs, quietName = e.name;
        if (lufs > loudest) loudest = lufs, loudName = e.name;
        if (!e.loop) {
            // Faded in and out: no jump from or to silence.
            EXPECT_LT(std::abs(clip->samples().front()), 0.002f);
            EXPECT_LT(std::abs(clip->samples().back()), 0.002f);
        }
    }
    EXPECT_LE(loudest - quietest, 12.0) << "loudest " << loudName << " " << loudest << " LUFS, quietest "
                                        << quietName << " " << quietest << " LUFS";
}

TEST(ClipLibrary, MusicLoopsAreContinuousAtTheSeam) {
    for (const Entry& e : kLibrary) {
        if (!e.loop) continue;
        SCOPED_TRACE(e.name);
        auto clip = load(e.name);
        std::string why;
        EXPECT_TRUE(seamless(*clip, why)) << why;
        EXPECT_GE(clip->length(), 8.0);
    }
}

TEST(ClipLibrary, SeamCheckCatchesALoopCutShort) {
    // The same music with its last frames dropped no longer runs on into its start.
    auto clip = load("music_level");
    for (std::size_t dropped : {1001, 2205, 4410}) {
        std::vector<float> cut(clip->samples().begin(), clip->samples().end() - dropped * clip->channels());
        fw::AudioClip broken("cut", std::move(cut), clip->sampleRate(), clip->channels());
        std::string why;
        EXPECT_FALSE(seamless(broken, why)) << dropped << " frames dropped";
    }
}

TEST(ClipLibrary, HoldsNoClipTheGameDoesNotName) {
    std::set<std::string> named;
    for (const Entry& e : kLibrary) named.insert(e.name);
    for (const auto& file : std::filesystem::recursive_directory_iterator(kAudioDir)) {
        if (file.path().extension() != ".wav") continue;
        std::string name =
            std::filesystem::relative(file.path(), kAudioDir).replace_extension().generic_string();
        EXPECT_TRUE(named.count(name)) << name;
    }
}

TEST(AudioClipLoad, DecodesAFileAndNamesItAfterTheFile) {
    auto dir = std::filesystem::temp_directory_path() / ("ferrowick-clip-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "two tone.wav").string();
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    std::vector<float> frames(2 * 11025);
    for (std::size_t i = 0; i < 11025; ++i) frames[2 * i] = 0.5f, frames[2 * i + 1] = -0.25f;
    sf_writef_float(f, frames.data(), 11025);
    sf_close(f);

    auto clip = fw::AudioClip::load(path);
    EXPECT_EQ(clip->name(), "two tone");
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frames(), 11025u);
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    EXPECT_NEAR(clip->samples()[0], 0.5f, 1e-4);
    EXPECT_NEAR(clip->samples()[1], -0.25f, 1e-4);
    EXPECT_EQ(fw::AudioClip::load(path, "Audio/other")->name(), "Audio/other");
    std::filesystem::remove_all(dir);
}

TEST(AudioClipLoad, MissingOrBrokenFilesNameThePath) {
    auto dir = std::filesystem::temp_directory_path() / ("ferrowick-bad-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string missing = (dir / "nothing.wav").string();
    std::string broken = (dir / "broken.wav").string();
    FILE* f = std::fopen(broken.c_str(), "wb");
    std::fputs("RIFF this is not a sound", f);
    std::fclose(f);
    for (const std::string& path : {missing, broken}) {
        try {
            fw::AudioClip::load(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const fw::AudioError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(AudioMeterLevels, SineReadsAtItsStandardLoudness) {
    // A 1 kHz sine at full scale reads -3.01 LUFS; half scale, 6 dB less.
    struct Case {
        double amplitude, seconds, lufs;
    };
    for (Case c : {Case{1.0, 2.0, -3.01}, Case{0.5, 2.0, -9.03}, Case{0.5, 0.1, -9.03}}) {
        std::vector<float> s(static_cast<std::size_t>(c.seconds * 48000));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<float>(c.amplitude * std::sin(2 * std::numbers::pi * 1000 * i / 48000.0));
        EXPECT_NEAR(fw::AudioMeter::loudness(s, 1, 48000), c.lufs, 0.15)
            << c.amplitude << " for " << c.seconds << " s";
        EXPECT_NEAR(fw::AudioMeter::peakDb(s), 20 * std::log10(c.amplitude), 0.01);
    }
    EXPECT_EQ(fw::AudioMeter::loudness(std::vector<float>(48000, 0.0f), 1, 48000), fw::AudioMeter::silence);
    EXPECT_EQ(fw::AudioMeter::loudness({}, 1, 48000), fw::AudioMeter::silence);
}

}  // namespace
