#pragma once
// Screenshots as PNG files, written with stb_image_write and replaced atomically like every file the
// game writes.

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
};

}  // namespace fw
