#pragma once
// PNG files: screenshots and contact sheets written with stb_image_write and replaced atomically like
// every file the game writes; pictures read with stb_image.

#include "engine/platform/Image.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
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

    // The largest picture decoded when the caller names no smaller limit: 8192 pixels a side.
    static constexpr int largestSide = 8192;

    // The picture in `file` as RGBA, whatever its channels. Throws std::runtime_error naming the file
    // and the cause when it is missing or not a picture stb_image can decode.
    static Image read(const std::filesystem::path& file);
    // The same for a picture in memory (a download); `what` names it in the error. Before anything
    // is decoded the file's chunks are walked: a chunk that claims more bytes than the file holds,
    // a picture without image data, or one wider or taller than `maxSide` is refused, so that a
    // small file can never make the decoder ask for gigabytes.
    static Image decode(std::string_view bytes, const std::string& what, int maxSide = largestSide);
    // Width and height from the file's header after the same walk; throws std::runtime_error.
    static std::pair<int, int> size(std::string_view bytes, const std::string& what);
};

}  // namespace fw
