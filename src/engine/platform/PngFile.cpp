/*
 * Converts between pixel buffers and PNG bytes. Both write overloads check the buffer against the
 * stated size, then share one encoder that builds the whole file in memory before it is stored.
 * Reading goes from file to bytes to decode, which first has size walk the chunk list and hands
 * the bytes to stb_image only if that walk and the side limit pass.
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

#include <cstdint>
#include <stdexcept>
#include <string>

namespace fw {

namespace {

void writePng(const std::filesystem::path& file, int width, int height, int channels, const uint8_t* pixels) {
    // Encoded in memory first, so that SafeFile can put the whole file in place at once.
    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
    };
    // The last argument is the row stride; rows are packed, so 100 RGB pixels take 300 bytes.
    if (!stbi_write_png_to_func(append, &png, width, height, channels, pixels, width * channels)) {
        throw std::runtime_error(file.string() + ": the PNG could not be encoded");
    }
    SafeFile::writeAtomically(file, png);
}

}  // namespace

void PngFile::write(const std::filesystem::path& file, int width, int height,
                    const std::vector<uint8_t>& rgb) {
    // The encoder trusts the dimensions, so the buffer must match them exactly: 2 x 2 needs 12
    // bytes. Widening to size_t first keeps the product from overflowing int.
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
    // A picture of the largest size, stored without compression, is about this long.
    constexpr std::size_t largestFile = std::size_t(largestSide) * largestSide * 4 + (1 << 20);
    // The limit is 8192 * 8192 * 4 = 268,435,456 bytes plus 1 MiB.
    return decode(SafeFile::read(file, largestFile), file.string());
}

std::pair<int, int> PngFile::size(std::string_view bytes, const std::string& what) {
    const auto fail = [&](const std::string& why) {
        return std::runtime_error(what + ": not a PNG picture (" + why + ")");
    };
    static constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
    if (!bytes.starts_with(signature)) throw fail("no PNG signature");
    // PNG stores integers big-endian. The cast to unsigned char stops bytes from 0x80 up being
    // sign-extended.
    const auto word = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
    };
    std::size_t at = signature.size();
    std::uint64_t imageData = 0;
    int width = 0, height = 0;
    for (bool first = true;; first = false) {
        // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so 12 bytes
        // is the least it can take. The subtraction cannot wrap, since `at` never passes the end.
        if (bytes.size() - at < 12) throw fail("it ends inside a chunk");
        const std::uint32_t length = word(at);
        const std::string_view type = bytes.substr(at + 4, 4);
        // Compared by subtraction, so a huge length cannot overflow a sum.
        if (length > bytes.size() - at - 12)
            throw fail("a " + std::string(type) + " chunk claims " + std::to_string(length) +
                       " bytes, more than the file holds");
        if (first) {
            // The length is tested before width and height are read, so both lie inside the chunk.
            if (type != "IHDR" || length != 13) throw fail("it does not begin with its header");
            const std::uint32_t w = word(at + 8), h = word(at + 12);
            if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) throw fail("no size in its header");
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        }
        if (type == "IDAT") imageData += length;
        // After the 8-byte signature and the 13-byte header chunk, this gives 8 + 12 + 13 = 33.
        at += 12 + length;
        // The only way out without an error; bytes after IEND are not looked at.
        if (type == "IEND") break;
    }
    if (imageData == 0) throw fail("no image data");
    return {width, height};
}

Image PngFile::decode(std::string_view bytes, const std::string& what, int maxSide) {
    const auto [w, h] = size(bytes, what);
    if (w > maxSide || h > maxSide)
        throw std::runtime_error(what + ": the picture is " + std::to_string(w) + " x " + std::to_string(h) +
                                 " pixels, more than the " + std::to_string(maxSide) + " a side it may have");
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count
    // and is not used.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!data) throw std::runtime_error(what + ": not a PNG picture (" + stbi_failure_reason() + ")");
    Image image(width, height);
    // The constructor has already sized `rgba` to width * height * 4, which is the length of the
    // decoder's buffer.
    image.rgba.assign(data, data + image.rgba.size());
    stbi_image_free(data);
    return image;
}

}  // namespace fw
