// soundgen DIR: synthesises the game's whole sound library into DIR (the build's generated Audio
// folder) as 16-bit WAV files, one per clip name, and writes DIR/library.tsv listing each clip with its
// length, peak, loudness and how it was made. Every clip is brought to the same loudness with its
// peaks kept below full scale. Nothing is recorded or read from anywhere: the same program writes the
// same bytes every time.

#include "Dsp.hpp"
#include "SoundLibrary.hpp"

#include "engine/audio/AudioMeter.hpp"

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

namespace {

constexpr double kTargetLufs = -18;
const double kCeiling = std::pow(10.0, -1.0 / 20);  // -1 dBFS

struct Made {
    Sound sound;
    double peakDb = 0, lufs = 0;
};

Made make(const SoundRecipe& recipe) {
    Made m{recipe.make()};
    level(m.sound.samples, m.sound.channels, kTargetLufs + recipe.loudnessDb, kCeiling, m.sound.loop);
    // Measure what the file will hold: the samples as 16-bit values.
    for (float& s : m.sound.samples) s = static_cast<float>(std::lround(s * 32767.0) / 32767.0);
    m.peakDb = fw::AudioMeter::peakDb(m.sound.samples);
    m.lufs = fw::AudioMeter::loudness(m.sound.samples, m.sound.channels, kRate);
    return m;
}

bool writeWav(const std::filesystem::path& path, const Sound& sound) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = sound.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(temp.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "soundgen: %s: %s\n", temp.c_str(), sf_strerror(nullptr));
        return false;
    }
    // Samples are already on the 16-bit grid; no clipping, no dither.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    sf_count_t frames = static_cast<sf_count_t>(sound.samples.size() / sound.channels);
    bool ok = sf_writef_float(file, sound.samples.data(), frames) == frames;
    ok = sf_close(file) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "soundgen: could not write %s\n", temp.c_str());
        return false;
    }
    std::filesystem::rename(temp, path);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::vector<SoundRecipe> recipes = effectRecipes();
    for (SoundRecipe& r : musicRecipes()) recipes.push_back(std::move(r));

    // Every recipe is independent and seeded on its own, so they can be made side by side.
    std::vector<std::future<Made>> jobs;
    for (const SoundRecipe& r : recipes) jobs.push_back(std::async(std::launch::async, make, std::cref(r)));

    std::ostringstream table;
    table << "name\tseconds\tchannels\tloop\tpeak_dbfs\tloudness_lufs\tdescription\n";
    bool ok = true;
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        Made m = jobs[i].get();
        std::filesystem::path path = dir / (recipes[i].name + ".wav");
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            std::fprintf(stderr, "soundgen: %s: %s\n", path.parent_path().c_str(), error.message().c_str());
            return 1;
        }
        ok = writeWav(path, m.sound) && ok;
        char line[160];
        std::snprintf(line, sizeof line, "%.3f\t%d\t%s\t%.2f\t%.2f",
                      m.sound.samples.size() / m.sound.channels / double(kRate), m.sound.channels,
                      m.sound.loop ? "yes" : "no", m.peakDb, m.lufs);
        table << recipes[i].name << '\t' << line << '\t' << recipes[i].description << '\n';
    }
    if (!ok) return 1;
    std::ofstream out(dir / "library.tsv.tmp");
    out << table.str();
    out.close();
    if (!out) {
        std::fprintf(stderr, "soundgen: could not write %s\n", (dir / "library.tsv").c_str());
        return 1;
    }
    std::filesystem::rename(dir / "library.tsv.tmp", dir / "library.tsv");
    return 0;
}
