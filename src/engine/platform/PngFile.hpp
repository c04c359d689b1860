#pragma once
// PNG files: screenshots and contact sheets written with stb_image_write and replaced atomically like
// every file the game writes; pictures read with stb_image.

#include "engine/platform/Image.hpp"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace fw {

class PngFile {
public:
    // Writes `rgb` (rows top to bottom, 3 bytes a pixel, no padding) as a `width` x `height` PNG.
    // Throws std::runtime_error naming the file and the cause.
    static void write(const std::filesystem::path& file, int width, int height,
                      const std::vector<uint8_t>& rgb);
    // Writes `image` with its alpha channel.
    static void write(const std::filesystem::path& file, const Image& image);

    // The picture in `file` as RGBA, whatever its channels. Throws std::runtime_error naming the file
    // and the cause when it is missing or not a picture stb_image can decode.
    static Image read(const std::filesystem::path& file);
};

}  // namespace fw
