/*
 * Turns pixel buffers into PNG files and back, with SafeFile doing the disk work and stb the
 * coding. Both `write` overloads check that the buffer matches the stated size, then share
 * `writePng`; `read` loads the whole file before decoding it.
 */
#include "engine/platform/PngFile.hpp"

#include "engine/platform/SafeFile.hpp"

#include <stb/stb_image_write.h>

// Static, so that another library compiling its own stb_image can never clash with this copy.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <stdexcept>
#include <string>

namespace fw {

namespace {

void writePng(const std::filesystem::path& file, int width, int height, int channels, const uint8_t* pixels) {
    // Encoded in memory first, so that SafeFile can put the whole file in place at once.
    std::string png;
    // stb hands over the encoded bytes through this callback, possibly in several pieces, so it
    // appends rather than assigns.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
    };
    // The last argument is the bytes from one row to the next: rows are packed, so 100 RGB pixels
    // give 300.
    if (!stbi_write_png_to_func(append, &png, width, height, channels, pixels, width * channels)) {
        throw std::runtime_error(file.string() + ": the PNG could not be encoded");
    }
    SafeFile::writeAtomically(file, png);
}

}  // namespace

void PngFile::write(const std::filesystem::path& file, int width, int height,
                    const std::vector<uint8_t>& rgb) {
    // stb gets a bare pointer and no length, so a short buffer has to be refused here.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3) {
        throw std::runtime_error(file.string() + ": no picture to write");
    }
    writePng(file, width, height, 3, rgb.data());
}

void PngFile::write(const std::filesystem::path& file, const Image& image) {
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        throw std::runtime_error(file.string() + ": no picture to write");
    }
    writePng(file, image.width, image.height, 4, image.rgba.data());
}

Image PngFile::read(const std::filesystem::path& file) {
    const std::string bytes = SafeFile::read(file);
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb deliver RGBA; `channels` still receives the file's own count and is
    // not used.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!data)
        throw std::runtime_error(file.string() + ": not a PNG picture (" + stbi_failure_reason() + ")");
    // The constructor sizes `rgba` to width * height * 4, which is also the number of bytes to
    // copy from stb's buffer.
    Image image(width, height);
    image.rgba.assign(data, data + image.rgba.size());
    stbi_image_free(data);
    return image;
}

}  // namespace fw
