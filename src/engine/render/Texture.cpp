#include "engine/render/Texture.hpp"

// Static, so that no other library that also compiles stb_image can clash with this copy.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <stdexcept>

namespace fw {

Texture Texture::blank(std::string name, int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("a picture needs a positive size, not " + std::to_string(width) + " x " +
                                    std::to_string(height));
    return Texture(std::move(name), width, height,
                   std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0));
}

Texture Texture::load(const std::string& file, std::string name) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!data) throw std::runtime_error(file + ": " + stbi_failure_reason());
    std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return Texture(std::move(name), width, height, std::move(pixels));
}

}  // namespace fw
