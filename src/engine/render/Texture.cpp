/*
 * Makes pictures from a size or a PNG file, handing a finished Image to the constructor.
 */
#include "engine/render/Texture.hpp"

#include "engine/platform/PngFile.hpp"

#include <stdexcept>

namespace fw {

Texture Texture::blank(std::string name, int width, int height) {
    // A 0 x 5 picture is refused here, before its Image is made.
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("a picture needs a positive size, not " + std::to_string(width) + " x " +
                                    std::to_string(height));
    return Texture(std::move(name), Image(width, height));
}

Texture Texture::load(const std::string& file, std::string name) {
    return Texture(std::move(name), PngFile::read(file));
}

}  // namespace fw
