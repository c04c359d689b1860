/*
 * Exercises a window that needs no display: its frame counters, a poll that leaves script-fed
 * input alone, and its screenshot, a plain fill of the background colour. The screenshot case asks
 * for the file before a present, then after one, and reads the PNG back to compare it pixel by
 * pixel. The two cases share nothing; each builds its own window.
 */
#include "engine/platform/HeadlessWindow.hpp"

#include "PngImage.hpp"
#include "engine/input/Input.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

TEST(HeadlessWindow, CountsFramesAndFeedsNoEvents) {
    fw::HeadlessWindow window(320, 200);
    EXPECT_EQ(window.width(), 320);
    EXPECT_EQ(window.height(), 200);
    fw::Input input;
    input.keyPressed("t");  // what a sim script feeds survives the window's poll
    EXPECT_TRUE(window.pollEvents(input));
    input.beginFrame();
    EXPECT_TRUE(input.keyDown("t"));
    EXPECT_FALSE(input.pointerDown());

    // Three begin/present pairs and then a lone begin leave the counters at 4 and 3: begun and
    // presented frames are counted apart.
    for (int i = 0; i < 3; ++i) {
        window.beginFrame();
        window.present();
    }
    window.beginFrame();
    EXPECT_EQ(window.begunFrames(), 4);
    EXPECT_EQ(window.presentedFrames(), 3);
    EXPECT_THROW(fw::HeadlessWindow(0, 720), std::invalid_argument);
}

TEST(HeadlessWindow, ScreenshotIsTheBackgroundAtTheWindowSize) {
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / ("ferrowick_headless_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "shot.png";
    fw::HeadlessWindow window(320, 200);
    std::string error;

    EXPECT_FALSE(window.saveScreenshot(file, error));
    EXPECT_EQ(error, file.string() + ": no frame has been presented yet");
    EXPECT_FALSE(std::filesystem::exists(file));

    window.beginFrame();
    window.present();
    ASSERT_TRUE(window.saveScreenshot(file, error)) << error;
    ASSERT_TRUE(window.saveScreenshot(file, error)) << error;  // an old screenshot is replaced
    const PngImage image = PngImage::read(file);
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 200);
    EXPECT_EQ(image.channels, 3);
    // Mismatches are added up so that a bad picture gives one failure line, not one for each of
    // its 64000 pixels.
    int wrong = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.pixel(x, y);
            wrong += p[0] != fw::Window::backgroundColor[0] || p[1] != fw::Window::backgroundColor[1] ||
                     p[2] != fw::Window::backgroundColor[2];
        }
    }
    EXPECT_EQ(wrong, 0);

    // Emptied so that the message checked below can only come from the save that fails.
    error.clear();
    const std::filesystem::path nowhere = folder / "missing" / "shot.png";
    EXPECT_FALSE(window.saveScreenshot(nowhere, error));
    EXPECT_NE(error.find(nowhere.string()), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

}  // namespace
