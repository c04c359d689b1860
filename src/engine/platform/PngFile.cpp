#include "engine/platform/PngFile.hpp"

#include "engine/platform/SafeFile.hpp"

#include <stb/stb_image_write.h>

#include <stdexcept>
#include <string>

namespace fw {

void PngFile::write(const std::filesystem::path& file, int width, int height,
                    const std::vector<uint8_t>& rgb) {
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3) {
        throw std::runtime_error(file.string() + ": no picture to write");
    }
    // Encoded in memory first, so that SafeFile can put the whole file in place at once.
    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3)) {
        throw std::runtime_error(file.string() + ": the PNG could not be encoded");
    }
    SafeFile::writeAtomically(file, png);
}

}  // namespace fw
