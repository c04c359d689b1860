#pragma once
// The engine's picture: a name (its resource path, or what its maker called it) and straight RGBA
// pixels, 8 bits a channel, rows top to bottom. Pictures are shared read-only once loaded; the GPU
// copy is the renderer's business.

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

class Texture {
public:
    // A `width` x `height` picture of transparent black. Throws std::invalid_argument unless both
    // sizes are positive.
    static Texture blank(std::string name, int width, int height);
    // Reads a PNG (or any format stb_image knows). Throws std::runtime_error naming the file and why.
    static Texture load(const std::string& file, std::string name);

    const std::string& name() const { return name_; }
    int width() const { return width_; }    // pixels
    int height() const { return height_; }  // pixels
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // The red, green, blue and alpha of one pixel, (0, 0) the top-left corner.
    const std::uint8_t* pixel(int x, int y) const {
        return &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    }

private:
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> pixels)
        : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(pixels)) {}

    std::string name_;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace fw
