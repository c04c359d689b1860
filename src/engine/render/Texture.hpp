#pragma once
// The engine's picture: a name (its resource path, or what its maker called it) and straight RGBA
// pixels, 8 bits a channel, rows top to bottom. Pictures are shared read-only once loaded; the GPU
// copy is the renderer's business.

#include "engine/platform/Image.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

class Texture {
public:
    // A `width` x `height` picture of transparent black. Throws std::invalid_argument unless both
    // sizes are positive.
    static Texture blank(std::string name, int width, int height);
    // Reads a PNG. Throws std::runtime_error naming the file and why.
    static Texture load(const std::string& file, std::string name);
    // Takes over a picture made in memory.
    Texture(std::string name, Image image) : name_(std::move(name)), image_(std::move(image)) {}

    const std::string& name() const { return name_; }
    int width() const { return image_.width; }    // pixels
    int height() const { return image_.height; }  // pixels
    const std::vector<std::uint8_t>& pixels() const { return image_.rgba; }
    // The red, green, blue and alpha of one pixel, (0, 0) the top-left corner.
    const std::uint8_t* pixel(int x, int y) const { return image_.pixel(x, y); }
    const Image& image() const { return image_; }

private:
    std::string name_;
    Image image_;
};

}  // namespace fw
