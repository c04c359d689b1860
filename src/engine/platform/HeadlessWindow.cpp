/*
 * Validates window sizes and writes screenshots as a single flat colour, sized by the last
 * accepted resize.
 */
#include "engine/platform/HeadlessWindow.hpp"

#include "engine/platform/PngFile.hpp"

#include <stdexcept>
#include <vector>

namespace fw {

namespace {

void checkSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("a headless window needs a positive size, not " + std::to_string(width) +
                                    "x" + std::to_string(height));
    }
}

}  // namespace

HeadlessWindow::HeadlessWindow(int width, int height) : width_(width), height_(height) {
    checkSize(width, height);
}

void HeadlessWindow::resize(int width, int height) {
    // Checked before either member changes, so a refused size leaves the old one in force.
    checkSize(width, height);
    width_ = width;
    height_ = height;
}

bool HeadlessWindow::saveScreenshot(const std::filesystem::path& file, std::string& error) {
    if (presentedFrames_ == 0) {
        error = file.string() + ": no frame has been presented yet";
        return false;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(width_) * height_ * 3);
    // Steps one pixel at a time: a 2 x 1 window has 6 bytes, filled at i = 0 and i = 3.
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = backgroundColor[0];
        rgb[i + 1] = backgroundColor[1];
        rgb[i + 2] = backgroundColor[2];
    }
    try {
        PngFile::write(file, width_, height_, rgb);
    } catch (const std::runtime_error& e) {
        // Only runtime errors become a false return; others, such as a failed allocation, reach
        // the caller.
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace fw
