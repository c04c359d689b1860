// The GUI test scene through the program: what `ferrowick sim --gui` says was drawn after scripted
// presses, and what the window shows where the draw list says the title is.

#include "engine/core/Json.hpp"
#include "engine/render/Texture.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string kFixtures = std::string(FERROWICK_TEST_DIR) + "/fixtures/";

std::string temporary(const std::string& name) {
    return ::testing::TempDir() + "ferrowick-gui-" + std::to_string(getpid()) + "-" + name;
}

// Runs the program; its standard output goes to `out`.
int run(const std::string& args, const std::string& out = "/dev/null") {
    const int status =
        std::system((std::string(FERROWICK_BINARY) + " " + args + " >" + out + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fw::Json readJson(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return fw::Json::parse(text.str(), file);
}

const fw::Json* findItem(const fw::Json& list, const std::string& kind, const std::string& text) {
    for (const fw::Json& item : list.at("items").asArray())
        if (item.at("kind").asString() == kind && item.find("text") && item.at("text").asString() == text)
            return &item;
    return nullptr;
}

TEST(GuiScene, TheSimWritesTheFinalDrawListAfterThePlayersPresses) {
    const std::string gui = temporary("sim.json"), report = temporary("report.json"),
                      again = temporary("again.json");
    const std::string args =
        "sim gui_demo --seconds 1.2 --screen 1280x720 --script " + kFixtures + "gui_demo.script";
    ASSERT_EQ(run(args + " --gui " + gui, report), 0);
    ASSERT_EQ(run(args + " --gui " + again), 0);
    EXPECT_EQ(readJson(gui).dump(), readJson(again).dump()) << "the same run draws the same, byte for byte";
    std::filesystem::remove(again);
    const fw::Json list = readJson(gui);
    EXPECT_EQ(list.at("screen").asArray()[0].asInt(), 1280);

    const fw::Json* title = findItem(list, "label", "Ferrowick");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->at("alignment").asString(), "middle-centre");
    EXPECT_EQ(title->at("font_size").asNumber(), 64);
    const auto& r = title->at("rect").asArray();
    EXPECT_EQ(r[0].asNumber(), 64);  // 0.05 W
    EXPECT_EQ(r[2].asNumber(), 1152);

    // The list's fourth entry was chosen: its caption shows in the panel's label.
    EXPECT_TRUE(findItem(list, "label", "日本語")) << "caption after choosing";
    EXPECT_FALSE(findItem(list, "window", "")) << "the list closed after the choice";
    // The scroll view's lines are clipped to it.
    const fw::Json* line = findItem(list, "label", "line 20");
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->find("clip"));

    // PLAY answered the press released over it, not the one released beside it.
    const fw::Json out = readJson(report);
    int presses = 0;
    for (const fw::Json& l : out.at("log").asArray())
        if (l.at("text").asString().rfind("gui demo: PLAY pressed", 0) == 0) ++presses;
    EXPECT_EQ(presses, 1);
    std::filesystem::remove(gui);
    std::filesystem::remove(report);
}

// Pixel statistics of the window's picture: the share of bright pixels in a box.
double brightShare(const fw::Texture& shot, const fw::Json& rect) {
    const auto& r = rect.asArray();
    const int x0 = static_cast<int>(r[0].asNumber()), y0 = static_cast<int>(r[1].asNumber());
    const int x1 = x0 + static_cast<int>(r[2].asNumber()), y1 = y0 + static_cast<int>(r[3].asNumber());
    int bright = 0, all = 0;
    for (int y = std::max(0, y0); y < std::min(shot.height(), y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(shot.width(), x1); ++x) {
            const uint8_t* p = shot.pixel(x, y);
            bright += (p[0] > 200 && p[1] > 200 && p[2] > 200) ? 1 : 0;
            ++all;
        }
    }
    return all ? static_cast<double>(bright) / all : 0;
}

TEST(GuiScene, TheWindowOpensAtTheSizeAskedFor) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X server: DISPLAY is unset (scripts/xvfb-test starts one)";
    const std::string shot = temporary("shot43.png"), data = temporary("data43");
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);  // Mesa's own leaks, as below
    const int played =
        run("--scene gui_demo --frames 3 --screen 960x720 --screenshot " + shot + " --data-dir " + data);
    unsetenv("ASAN_OPTIONS");
    ASSERT_EQ(played, 0);
    const fw::Texture picture = fw::Texture::load(shot, "shot");
    EXPECT_EQ(picture.width(), 960);
    EXPECT_EQ(picture.height(), 720);
}

TEST(GuiScene, TheWindowShowsTheTitleWhereTheDrawListPutsIt) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X server: DISPLAY is unset (scripts/xvfb-test starts one)";
    const std::string shot = temporary("shot.png"), gui = temporary("window.json"), data = temporary("data");
    // Mesa's software driver leaks inside itself and is unloaded before exit, where the leak checker
    // of a sanitizer build can no longer tell its allocations from ours (as for the window smoke test).
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    const int played = run("--scene gui_demo --frames 20 --screenshot " + shot + " --data-dir " + data);
    unsetenv("ASAN_OPTIONS");
    ASSERT_EQ(played, 0);
    const fw::Texture picture = fw::Texture::load(shot, "shot");
    ASSERT_EQ(run("sim gui_demo --seconds 0.4 --screen " + std::to_string(picture.width()) + "x" +
                  std::to_string(picture.height()) + " --gui " + gui),
              0);
    const fw::Json list = readJson(gui);
    const fw::Json* title = findItem(list, "label", "Ferrowick");
    ASSERT_TRUE(title);
    const fw::Json& text = title->at("text_rect");
    const auto& t = text.asArray();
    ASSERT_GT(t[2].asNumber(), 100) << "the title is measured";

    // White glyphs on the dark band: a real share of the text's box, and none of the band beside it.
    const double inText = brightShare(picture, text);
    const fw::Json beside =
        fw::Json::array({fw::Json::number(80), t[1], fw::Json::number(t[0].asNumber() - 100), t[3]});
    const double besideText = brightShare(picture, beside);
    EXPECT_GT(inText, 0.08) << "bright pixels in the title's box";
    EXPECT_LT(besideText, 0.005) << "bright pixels on the band beside it";

    // The picture behind the scroll view, from the texture store: the warm wood of "Textures/pause_bg"
    // over most of its box, where the scene's background is a cold dark blue.
    const fw::Json* board = nullptr;
    for (const fw::Json& item : list.at("items").asArray())
        if (item.find("texture") && item.at("texture").asString() == "Textures/pause_bg") board = &item;
    ASSERT_TRUE(board);
    const auto& r = board->at("rect").asArray();
    const int bx = static_cast<int>(r[0].asNumber()), by = static_cast<int>(r[1].asNumber());
    const int bw = static_cast<int>(r[2].asNumber()), bh = static_cast<int>(r[3].asNumber());
    int warm = 0, all = 0;
    for (int y = by + 10; y < by + bh - 10; y += 2) {
        for (int x = bx + 10; x < bx + bw - 10; x += 2) {
            const uint8_t* p = picture.pixel(x, y);
            warm += (p[0] > 100 && p[0] > p[1] && p[1] > p[2]) ? 1 : 0;
            ++all;
        }
    }
    EXPECT_GT(warm, all / 2) << warm << " of " << all << " pixels are wood-coloured";
    std::filesystem::remove(shot);
    std::filesystem::remove(gui);
    std::filesystem::remove_all(data);
}

}  // namespace
