#pragma once
// Text drawn on the CPU into an RGBA image: the same quads and atlas the window draws, so tests can
// look at pixels without a display and the gallery can write its sheets.

#include "engine/platform/Image.hpp"
#include "engine/text/TextEngine.hpp"

#include <cstdint>
#include <vector>

namespace fw {

struct TextColor {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

class TextImage {
public:
    TextImage(int width, int height, TextColor background = {0, 0, 0, 0});

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const Image& image() const { return image_; }
    TextColor at(int x, int y) const;  // transparent outside the image

    void fillRect(int x, int y, int width, int height, TextColor color);
    // Draws `layout` with its top-left at (x, y): outline quads in `outline`, the rest in `fill`,
    // blended over what is there. Quads map one atlas texel to one pixel; x and y are rounded.
    void draw(const TextLayout& layout, const GlyphAtlas& atlas, float x, float y, TextColor fill,
              TextColor outline = {0, 0, 0, 255});

private:
    void blend(int x, int y, TextColor color, int coverage);

    Image image_;
};

}  // namespace fw
