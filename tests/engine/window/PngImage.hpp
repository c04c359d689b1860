#pragma once
// A PNG read back with stb_image, for checking screenshots.

#include <cstdint>
#include <filesystem>
#include <vector>

struct PngImage {
    int width = 0, height = 0, channels = 0;  // channels as stored in the file
    std::vector<uint8_t> rgb;                 // rows top to bottom, 3 bytes a pixel

    static PngImage read(const std::filesystem::path& file);  // empty (width 0) if unreadable
    const uint8_t* pixel(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};
