#pragma once
// The engine's picture: a name (its resource path, or what its maker called it) and straight RGBA
// pixels, 8 bits a channel, rows top to bottom. Pictures are shared read-only once loaded; the GPU
// copy is the renderer's business, which tells by the picture's lifetime when to let it go.
//
// A picture read from a file may let go of its pixels (dropPixels) and keep only its size: the
// headless game measures pictures but never looks at them, and a window's copy is the GPU's once
// uploaded. Asked for its pixels again, it reads the file again (a file gone or broken since gives
// transparent black of the same size).

#include "engine/core/Ref.hpp"
#include "engine/platform/Image.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

class Texture : public Lifetime {
public:
    // A `width` x `height` picture of transparent black. Throws std::invalid_argument unless both
    // sizes are positive.
    static Texture blank(std::string name, int width, int height);
    // Reads a PNG. Throws std::runtime_error naming the file and why.
    static Texture load(const std::string& file, std::string name);
    // Takes over a picture made in memory.
    Texture(std::string name, Image image)
        : name_(std::move(name)), image_(std::move(image)), width_(image_.width), height_(image_.height) {}

    const std::string& name() const { return name_; }
    int width() const { return width_; }    // pixels
    int height() const { return height_; }  // pixels
    const std::vector<std::uint8_t>& pixels() const { return image().rgba; }
    // The red, green, blue and alpha of one pixel, (0, 0) the top-left corner.
    const std::uint8_t* pixel(int x, int y) const { return image().pixel(x, y); }
    const Image& image() const;

    // Lets go of the pixels of a picture read from a file (nothing for one made in memory).
    void dropPixels() const;
    bool holdsPixels() const { return held_; }

private:
    std::string name_;
    std::string file_;  // the PNG it was read from; empty for a picture made in memory
    mutable Image image_;
    mutable bool held_ = true;
    int width_ = 0, height_ = 0;
};

}  // namespace fw
