// Clips by resource path: the generated folder before the asset folder, shared once loaded, and
// paths that are missing or point out of the roots reported and answered with nothing.

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioClipStore.hpp"
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

namespace {

// Writes a mono 16-bit file of a chosen length. The length serves as the file's mark: the tests
// tell which copy was loaded by its frame count. A failed open returns from this helper only, so
// the caller carries on with the failure recorded.
void writeWav(const std::filesystem::path& file, int frames) {
    std::filesystem::create_directories(file.parent_path());
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr);
    std::vector<float> samples(static_cast<std::size_t>(frames), 0.25f);
    sf_writef_float(out, samples.data(), frames);
    sf_close(out);
}

// Counts the log lines about one exact path. The search from position 0 is a prefix test, and the
// ": " keeps a longer path out: a line for "Audio/pito" does not count for "Audio/pi".
int reports(const fw::Log& log, const std::string& text) {
    int n = 0;
    // The line itself, or followed by the decoder's reason.
    for (const fw::LogLine& line : log.lines())
        n += line.text == text || line.text.rfind(text + ": ", 0) == 0;
    return n;
}

class AudioClipStoreTest : public ::testing::Test {
protected:
    // Test cases run as parallel processes: each gets a folder of its own.
    std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("clip-store-" + std::to_string(::getpid()));
    fw::Log log;

    // The error code overload keeps a failed removal from throwing, which would end the process
    // from a destructor.
    ~AudioClipStoreTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    AudioClipStoreTest() {
        log.setEcho(false);
        // Process ids are reused, so a folder left by an earlier run may still be here.
        std::filesystem::remove_all(dir);
        // Same resource path under both roots with different lengths, so 800 frames means the
        // generated folder answered and 1600 the asset folder.
        writeWav(dir / "generated/Audio/pito.wav", 800);
        writeWav(dir / "assets/Audio/pito.wav", 1600);
        writeWav(dir / "assets/Audio/Dinamita/Dinamita mecha.wav", 400);
        std::filesystem::create_directories(dir / "assets/Audio");
        // This file exists but cannot be decoded, which is a different failure from a missing one.
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // any load.
        std::ofstream(dir / "assets/Audio/broken.wav") << "not a sound";
        // A valid clip beside both roots. "../outside" reaches it from either one, so a null
        // answer shows that the path was refused, not that nothing was there.
        writeWav(dir / "outside.wav", 100);
    }
};

TEST_F(AudioClipStoreTest, TheFirstRootHoldingTheClipWinsAndTheClipIsShared) {
    fw::AudioClipStore store(log, {dir / "generated", dir / "assets"});
    auto pito = store.load("Audio/pito");
    ASSERT_NE(pito, nullptr);
    EXPECT_EQ(pito->name(), "pito");
    EXPECT_EQ(pito->frames(), 800u) << "the generated one";
    EXPECT_EQ(store.load("Audio/pito"), pito);

    auto fuse = store.load("Audio/Dinamita/Dinamita mecha");
    ASSERT_NE(fuse, nullptr);
    EXPECT_EQ(fuse->name(), "Dinamita mecha");
    EXPECT_EQ(fuse->frames(), 400u);

    store.setRoots({dir / "assets"});
    // The clip cached from the old root must not answer here, while the test's own pointer keeps
    // that old clip alive.
    EXPECT_EQ(store.load("Audio/pito")->frames(), 1600u);
    EXPECT_EQ(pito->frames(), 800u) << "a clip in use lives on";
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AudioClipStoreTest, MissingBrokenAndEscapingPathsAreReportedOnceAndAnswerNull) {
    fw::AudioClipStore store(log, {dir / "generated", dir / "assets"});
    // "Audio/./pito" would resolve to a real clip inside the roots, so the dot segment alone is
    // enough for a refusal.
    for (const char* path : {"Audio/nothing", "Audio/broken", "../outside", "Audio/../../outside", "",
                             "/tmp/outside", "Audio/./pito"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(store.load(path), nullptr);
        // The second load must fail as well, yet add no second line to the log.
        EXPECT_EQ(store.load(path), nullptr);
        EXPECT_EQ(reports(log, std::string("AudioClip not Found ") + path), 1);
    }
}

TEST(AudioClipStoreDefaults, TheBuildsGeneratedLibraryIsFoundWithoutSettingRoots) {
    fw::Log log;
    fw::AudioClipStore store(log);
    // The size must hold before the first root is indexed, hence the assertion that stops the
    // test.
    ASSERT_EQ(store.roots().size(), 2u);
    EXPECT_EQ(store.roots()[0], std::filesystem::path(FERROWICK_GENERATED_DIR));
    auto click = store.load("Audio/click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->name(), "click");
}

}  // namespace
