#include "PngImage.hpp"

// Static, so that no engine library that also compiles stb_image can clash with the test's copy.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

PngImage PngImage::read(const std::filesystem::path& file) {
    PngImage image;
    stbi_uc* data = stbi_load(file.c_str(), &image.width, &image.height, &image.channels, 3);
    if (!data) return PngImage{};
    image.rgb.assign(data, data + static_cast<size_t>(image.width) * image.height * 3);
    stbi_image_free(data);
    return image;
}
