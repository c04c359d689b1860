// The synthesised sound library: every name the game plays is there, decodes, is not empty, stays
// below full scale, sits within one loudness band, starts and ends without a jump, and the music
// loops join without a click. And what a listener on a laptop or phone speaker would notice: no clip
// sits off centre, no note stops dead, every clip has its energy where a small speaker plays it, and
// the music runs sixteen bars without repeating a bar.

#include "ClipAnalysis.hpp"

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
        EXPECT_LT(clip->length(), e.loop ? 60.0 : 30.0);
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

// The clip's channels averaged, as a small speaker plays a stereo clip.
std::vector<double> mono(const fw::AudioClip& clip) {
    std::vector<double> m(clip.frames(), 0.0);
    for (int c = 0; c < clip.channels(); ++c) {
        std::vector<double> ch = clipcheck::channel(clip.samples(), clip.channels(), c);
        for (std::size_t i = 0; i < m.size(); ++i) m[i] += ch[i] / clip.channels();
    }
    return m;
}

// Limits every clip meets. Offsets: a waveform that leans one way wastes a small speaker's travel
// and thumps when it starts and stops. Endings: a note cut off while it still rings ticks; -65 dB
// is where a cut stops being heard over the clip. Bands: a phone speaker plays almost nothing
// under 250 Hz, and a long sound crowded into 2-5 kHz, or hissing above 10 kHz, is shrill.
constexpr double kMaxOffset = 0.005, kMaxWindowOffset = 0.03, kLoudestEnding = -65;
constexpr double kMinAbove250 = 0.25, kMaxAbove10k = 0.30, kMaxIn2to5k = 0.85, kMaxSilentTail = 0.15;

TEST(ClipLibrary, NoClipSitsOffCentre) {
    for (const Entry& e : kLibrary) {
        auto clip = load(e.name);
        for (int c = 0; c < clip->channels(); ++c) {
            clipcheck::Offset o = clipcheck::dcOffset(
                clipcheck::channel(clip->samples(), clip->channels(), c), clip->sampleRate());
            EXPECT_LE(std::abs(o.whole), kMaxOffset) << e.name << " channel " << c;
            EXPECT_LE(o.worst, kMaxWindowOffset) << e.name << " channel " << c << " in its worst 100 ms";
        }
    }
}

TEST(ClipLibrary, NoNoteStopsDeadAndNoClipEndsInSilence) {
    for (const Entry& e : kLibrary) {
        auto clip = load(e.name);
        std::vector<double> m = mono(*clip);
        for (const clipcheck::Ending& end : clipcheck::abruptEndings(m, clip->sampleRate()))
            EXPECT_LT(end.level, kLoudestEnding) << e.name << ": a note stops dead at " << end.time << " s";
        if (!e.loop) {
            EXPECT_LE(clipcheck::silentTail(m, clip->sampleRate()), kMaxSilentTail) << e.name;
        }
    }
}

TEST(ClipLibrary, EveryClipCarriesOnASmallSpeaker) {
    for (const Entry& e : kLibrary) {
        auto clip = load(e.name);
        std::vector<double> spectrum = clipcheck::powerSpectrum(mono(*clip));
        const double rate = clip->sampleRate();
        EXPECT_GE(clipcheck::bandShare(spectrum, rate, 250, rate), kMinAbove250) << e.name;
        EXPECT_LE(clipcheck::bandShare(spectrum, rate, 10000, rate), kMaxAbove10k) << e.name;
        if (clip->length() > 0.3) {
            EXPECT_LE(clipcheck::bandShare(spectrum, rate, 2000, 5000), kMaxIn2to5k) << e.name;
        }
    }
}

TEST(ClipLibrary, TheDynamiteBlastIsLouderThanItsFuseInPlay) {
    // The game plays the fuse at volume 0.8 and the blast at 0.5.
    double fuse = fw::AudioMeter::loudness(*load("Dinamita/Dinamita mecha")) + 20 * std::log10(0.8);
    double blast = fw::AudioMeter::loudness(*load("Dinamita/Dinamita explosion")) + 20 * std::log10(0.5);
    EXPECT_GE(blast - fuse, 4.0) << "blast " << blast << " LUFS, fuse " << fuse << " LUFS";
}

TEST(ClipLibrary, MusicLoopsRunSixteenBarsWithNoBarRepeated) {
    struct Loop {
        const char* name;
        double bpm;
        int beatsPerBar;
    };
    for (Loop loop : {Loop{"music_menu", 96, 4}, Loop{"music_level", 112, 4}, Loop{"music_story", 76, 3}}) {
        SCOPED_TRACE(loop.name);
        auto clip = load(loop.name);
        const double barSeconds = 60.0 / loop.bpm * loop.beatsPerBar;
        EXPECT_NEAR(clip->length(), 16 * barSeconds, 0.001);
        // Two bars that differ by less than a quarter of their level are heard as the same bar.
        const std::size_t bar = static_cast<std::size_t>(barSeconds * clip->sampleRate());
        std::vector<double> left = clipcheck::channel(clip->samples(), clip->channels(), 0);
        const std::size_t bars = left.size() / bar;
        for (std::size_t i = 0; i < bars; ++i) {
            for (std::size_t j = i + 1; j < bars; ++j) {
                double diff = 0, sum = 0;
                for (std::size_t k = 0; k < bar; ++k) {
                    double a = left[i * bar + k], b = left[j * bar + k];
                    diff += (a - b) * (a - b), sum += a * a + b * b;
                }
                EXPECT_GE(std::sqrt(2 * diff / sum), 0.25) << "bars " << i + 1 << " and " << j + 1;
            }
        }
    }
}

// The measurements above find what they claim on sounds built to show it.
TEST(ClipCheck, FindsOffsetsCutNotesAndMisplacedEnergy) {
    const double rate = 44100;
    auto tone = [&](double freq, double seconds, double tau) {
        std::vector<double> x(static_cast<std::size_t>(seconds * rate));
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] = std::sin(2 * std::numbers::pi * freq * i / rate) * std::exp(-(i / rate) / tau);
        return x;
    };
    // A bell note of 0.55 s ring cut after 0.9 s stops 20 dB under its start: found, near 0.9 s.
    std::vector<double> cut = tone(1318.5, 0.9, 0.4);
    cut.resize(static_cast<std::size_t>(1.2 * rate), 0.0);
    std::vector<clipcheck::Ending> ends = clipcheck::abruptEndings(cut, rate);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0].time, 0.9, 0.002);
    EXPECT_GT(ends[0].level, kLoudestEnding);
    // The same note let go over its last 0.25 s is not.
    std::vector<double> faded = tone(1318.5, 0.9, 0.4);
    for (std::size_t i = 0; i < faded.size(); ++i) {
        double left = (faded.size() - i) / rate;
        if (left < 0.25) faded[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * left / 0.25);
    }
    faded.resize(cut.size(), 0.0);
    for (const clipcheck::Ending& end : clipcheck::abruptEndings(faded, rate))
        EXPECT_LT(end.level, kLoudestEnding);
    // A one-sided pulse train (an engine's firing beat) leans one way.
    std::vector<double> pulses(static_cast<std::size_t>(rate));
    for (std::size_t i = 0; i < pulses.size(); ++i)
        pulses[i] = 0.5 * std::exp(-std::fmod(i / rate * 20, 1.0) * 9);
    EXPECT_GT(clipcheck::dcOffset(pulses, rate).whole, kMaxOffset);
    EXPECT_GT(clipcheck::dcOffset(pulses, rate).worst, kMaxWindowOffset);
    EXPECT_LT(std::abs(clipcheck::dcOffset(tone(440, 1, 10), rate).whole), 1e-3);
    // Bands: a 35 Hz boom is lost on a phone, a 3.1 kHz squeal is crowded into 2-5 kHz, a 12 kHz
    // whine is above 10 kHz; a 1 kHz tone is none of these.
    EXPECT_LT(clipcheck::bandShare(clipcheck::powerSpectrum(tone(35, 1, 10)), rate, 250, rate), 0.01);
    EXPECT_GT(clipcheck::bandShare(clipcheck::powerSpectrum(tone(3100, 1, 10)), rate, 2000, 5000), 0.99);
    EXPECT_GT(clipcheck::bandShare(clipcheck::powerSpectrum(tone(12000, 1, 10)), rate, 10000, rate), 0.99);
    std::vector<double> mid = clipcheck::powerSpectrum(tone(1000, 1, 10));
    EXPECT_GT(clipcheck::bandShare(mid, rate, 250, rate), 0.99);
    EXPECT_LT(clipcheck::bandShare(mid, rate, 2000, 5000) + clipcheck::bandShare(mid, rate, 10000, rate),
              0.01);
    // Half a second of silence after the sound is a silent tail.
    std::vector<double> late = tone(440, 0.5, 10);
    late.resize(late.size() * 2, 0.0);
    EXPECT_NEAR(clipcheck::silentTail(late, rate), 0.5, 0.011);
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

TEST(AudioClipLoad, AFileLongerThanAnyClipIsRefusedBeforeItsSamplesAreRead) {
    auto dir = std::filesystem::temp_directory_path() / ("ferrowick-clip-long-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "long.wav").string();
    // Eight-bit mono at 8000 Hz for 601 seconds: a small file, more than ten minutes of sound.
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    std::vector<float> second(8000, 0.25f);
    for (int s = 0; s < 601; ++s) sf_writef_float(f, second.data(), 8000);
    sf_close(f);
    try {
        fw::AudioClip::load(path);
        ADD_FAILURE() << "loaded";
    } catch (const fw::AudioError& e) {
        EXPECT_NE(std::string(e.what()).find("longer than the ten minutes"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}
