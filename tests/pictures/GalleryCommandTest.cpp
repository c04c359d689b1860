// `ferrowick gallery`: from the command line to the sheets on disk, on a small fixture asset folder
// and on the game's own pictures.

#include <gtest/gtest.h>

#include "app/CommandLine.hpp"
#include "app/GalleryCommand.hpp"
#include "engine/platform/PngFile.hpp"
#include "engine/platform/SdlWindow.hpp"

#include "KeepLibrariesLoaded.hpp"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Runs the gallery command inside the test process: arguments go through CommandLine::parse to
// runGalleryCommand, and its status, output and error text are kept for the checks. The fixture
// tests first lay a manifest, and pictures where needed, in a scratch asset folder, then run the
// command and inspect what it left on disk. Sheets are judged by counting pixels of chosen
// colours, so the layout can move without breaking the test. The last test passes no --assets and
// so covers the game's own pictures.
struct GalleryRun {
    int status = -1;
    std::string out, errors;
};

// The first argument is the command word, not a program name. A UsageError from parsing is not
// caught here, so malformed arguments end the calling test instead of giving a status.
GalleryRun gallery(const std::vector<std::string>& args) {
    const CommandLine line = CommandLine::parse(args);
    std::ostringstream out, errors;
    GalleryRun run;
    run.status = runGalleryCommand(line, out, errors);
    run.out = out.str();
    run.errors = errors.str();
    return run;
}

fw::Image filled(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    fw::Image image(width, height);
    // The index steps over bytes, four to a pixel. Alpha is set to 255 so that the picture's
    // colour reaches the sheet unblended.
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = r, image.rgba[i + 1] = g, image.rgba[i + 2] = b, image.rgba[i + 3] = 255;
    }
    return image;
}

// Only exact matches count and alpha is ignored, so a pixel blended with its neighbours or the
// background is left out. The test pictures are therefore pure blue and pure green, which the
// backgrounds are not.
std::size_t count(const fw::Image& image, uint8_t r, uint8_t g, uint8_t b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4)
        n += image.rgba[i] == r && image.rgba[i + 1] == g && image.rgba[i + 2] == b;
    return n;
}

class GalleryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes running side by side out of each
        // other's folders; the removal below clears what an earlier run may have left. The "out"
        // folder is deliberately not made here, since one test checks that it stays absent.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("gallery-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "assets" / "pictures");
        std::filesystem::create_directories(dir_ / "assets" / "Fixture");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

}  // namespace

TEST(GalleryCommandLine, NeedsAnOutputFolderAndOwnsItsOption) {
    EXPECT_EQ(CommandLine::parse({"gallery", "--out", "sheets"}).command, CommandLine::Command::Gallery);
    EXPECT_EQ(CommandLine::parse({"gallery", "--out", "sheets"}).out, "sheets");
    // The last two rows test option ownership both ways: sim refuses --out, and gallery refuses
    // --seed even when its own --out is present.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } bad[] = {
        {{"gallery"}, "gallery needs --out DIR"},
        {{"gallery", "--out"}, "--out needs a value"},
        {{"sim", "demo", "--out", "x"}, "unknown option '--out' for this command"},
        {{"gallery", "--out", "x", "--seed", "1"}, "unknown option '--seed' for this command"},
    };
    for (const auto& c : bad) {
        try {
            CommandLine::parse(c.args);
            // Reached only when parsing did not throw. An exception of another type is not caught
            // below and fails the test too.
            ADD_FAILURE() << "accepted " << c.args[0];
        } catch (const UsageError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(GalleryFixture, SheetsShowEveryPictureOnBothBackgroundsAndMarkTheMissingOnes) {
    // The stream is a temporary, destroyed at the end of this statement, so the manifest is
    // flushed and closed before the command reads it.
    std::ofstream(dir_ / "assets" / "pictures" / "sizes.tsv")
        << "#path\twidth\theight\tuse\n"
           "Fixture/dot\t16\t16\ta small picture, shown at its own size\n"
           "Fixture/wide\t960\t64\ttoo wide for a cell: shown at half size\n"
           "Fixture/gone\t8\t8\tlisted but never drawn\n";
    fw::PngFile::write(dir_ / "assets" / "Fixture" / "dot.png", filled(16, 16, 0, 0, 255));
    fw::PngFile::write(dir_ / "assets" / "Fixture" / "wide.png", filled(960, 64, 0, 255, 0));

    const GalleryRun run =
        gallery({"gallery", "--assets", (dir_ / "assets").string(), "--out", (dir_ / "out").string()});
    // Status 1 still leaves finished sheets to inspect, unlike the status 2 of an unreadable
    // manifest, which writes nothing.
    EXPECT_EQ(run.status, 1) << "a missing picture is a problem";
    EXPECT_NE(run.errors.find("Fixture/gone"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("Fixture/dot"), std::string::npos) << run.errors;

    const struct {
        const char* file;
        uint8_t r, g, b;
    } sheets[] = {{"Fixture-neutral.png", 128, 128, 128}, {"Fixture-diorama.png", 100, 143, 69}};
    for (const auto& s : sheets) {
        SCOPED_TRACE(s.file);
        EXPECT_NE(run.out.find(s.file), std::string::npos) << run.out;
        const fw::Image sheet = fw::PngFile::read(dir_ / "out" / s.file);
        EXPECT_EQ(sheet.width, 1920);
        const uint8_t* corner = sheet.pixel(0, 0);
        EXPECT_EQ(corner[0], s.r);
        EXPECT_EQ(corner[1], s.g);
        EXPECT_EQ(corner[2], s.b);
        EXPECT_EQ(count(sheet, 0, 0, 255), 16u * 16u) << "the small picture whole, unscaled";
        // 960 by 64 halved is 480 by 32, so 15360 pixels must be pure green; smoothing that mixed
        // in the background at the edges would lower the count.
        EXPECT_EQ(count(sheet, 0, 255, 0), 480u * 32u) << "the wide one at half size, to fit 480 pixels";
        std::size_t light = 0, reddish = 0;
        for (std::size_t i = 0; i < sheet.rgba.size(); i += 4) {
            const uint8_t* p = &sheet.rgba[i];
            // Neither background can pass these thresholds: the brightest channel is 128 on one
            // and 143 on the other, and both have red below 200. The blue and green pictures fail
            // them as well.
            light += p[0] > 220 && p[1] > 220 && p[2] > 220;
            reddish += p[0] > 200 && p[1] < 120 && p[2] < 120;
        }
        EXPECT_GT(light, 200u) << "white labels on a dark background";
        EXPECT_GT(reddish, 300u) << "the crossed box where the missing picture would be";
    }
}

TEST_F(GalleryFixture, ABadManifestStopsWithItsLineNamed) {
    std::ofstream(dir_ / "assets" / "pictures" / "sizes.tsv") << "Fixture/dot\tbig\t16\n";
    const GalleryRun run =
        gallery({"gallery", "--assets", (dir_ / "assets").string(), "--out", (dir_ / "out").string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find("sizes.tsv:1: a size must be"), std::string::npos) << run.errors;
    // The manifest has to be checked before the output folder is created, so a refused run leaves
    // nothing behind.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out"));
}

TEST_F(GalleryFixture, TheGamesPicturesAreAllFound) {
    // The template sheets draw in a window: load the GL driver once and keep it, so that the leak
    // checker can tell its leaks (suppressed, as in the window tests) from ours.
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
        // The probe window lives until the closing brace, so the libraries are pinned while it is
        // still open. Without a display this step is skipped, but the gallery run below is checked
        // all the same.
        fw::SdlWindow probe("gallery test", 64, 64, fw::SdlWindow::Antialiasing::None);
        keepLibrariesLoaded();
    }
    const GalleryRun run = gallery({"gallery", "--out", (dir_ / "out").string()});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    for (const char* folder : {"Buttons", "Textures", "Worlds", "postals"})
        for (const char* background : {"neutral", "diorama"}) {
            const std::string name = std::string(folder) + "-" + background + ".png";
            EXPECT_TRUE(std::filesystem::exists(dir_ / "out" / name)) << name;
        }
}
