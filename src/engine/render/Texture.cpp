/*
 * Makes pictures in memory or from PNG files, and lets those from files drop their pixels and
 * decode them again when image is next called.
 */
#include "engine/render/Texture.hpp"

#include "engine/platform/PngFile.hpp"

#include <stdexcept>

namespace fw {

Texture Texture::blank(std::string name, int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("a picture needs a positive size, not " + std::to_string(width) + " x " +
                                    std::to_string(height));
    return Texture(std::move(name), Image(width, height));
}

Texture Texture::load(const std::string& file, std::string name) {
    Texture picture(std::move(name), PngFile::read(file));
    // The path is what marks the picture as reloadable; without it dropPixels does nothing.
    picture.file_ = file;
    return picture;
}

const Image& Texture::image() const {
    if (!held_) {
        try {
            // The size was fixed at construction, so a file whose size has changed since gives a
            // blank picture that still matches width and height.
            Image again = PngFile::read(file_);
            image_ =
                again.width == width_ && again.height == height_ ? std::move(again) : Image(width_, height_);
        } catch (const std::exception&) {
            image_ = Image(width_, height_);
        }
        held_ = true;
    }
    return image_;
}

void Texture::dropPixels() const {
    if (file_.empty() || !held_) return;
    image_ = Image();
    held_ = false;
}

}  // namespace fw
