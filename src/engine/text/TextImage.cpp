/*
 * Paints laid-out text into an RGBA byte image without a GPU. The constructor fills the background
 * through fillRect, which overwrites pixels, while draw walks a layout's quads, finds each one's
 * texels in the atlas and hands them to blend, which mixes colour into what is already there. Both
 * writers clip to the image, so text may hang over an edge.
 */
#include "engine/text/TextImage.hpp"

#include <algorithm>
#include <cmath>

namespace fw {

TextImage::TextImage(int width, int height, TextColor background)
    : image_(std::max(0, width), std::max(0, height)) {
    fillRect(0, 0, image_.width, image_.height, background);
}

TextColor TextImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return {0, 0, 0, 0};
    const std::uint8_t* p = image_.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Replaces alpha as well as colour, so a transparent fill erases. Parts outside the image are
// clipped.
void TextImage::fillRect(int x, int y, int width, int height, TextColor color) {
    for (int row = std::max(0, y); row < std::min(image_.height, y + height); ++row)
        for (int col = std::max(0, x); col < std::min(image_.width, x + width); ++col) {
            std::uint8_t* p = image_.pixel(col, row);
            p[0] = color.r;
            p[1] = color.g;
            p[2] = color.b;
            p[3] = color.a;
        }
}

// Straight-alpha "over" with the glyph's coverage scaling the colour's opacity.
void TextImage::blend(int x, int y, TextColor color, int coverage) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height || coverage == 0) return;
    std::uint8_t* p = image_.pixel(x, y);
    const float src = static_cast<float>(coverage) / 255.0f * static_cast<float>(color.a) / 255.0f;
    const float dst = static_cast<float>(p[3]) / 255.0f;
    // Coverage 128 with opaque white over opaque black gives src 0.502 and out 1, so the channel
    // becomes 128. Over a transparent pixel dst is 0, and dividing by out keeps the full colour
    // while alpha alone carries the coverage.
    const float out = src + dst * (1 - src);
    // Prevents a division by zero when colour and pixel are both transparent.
    if (out <= 0) return;
    const std::uint8_t channels[3] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; ++c)
        p[c] = static_cast<std::uint8_t>(std::lround(
            (static_cast<float>(channels[c]) * src + static_cast<float>(p[c]) * dst * (1 - src)) / out));
    p[3] = static_cast<std::uint8_t>(std::lround(out * 255));
}

void TextImage::draw(const TextLayout& layout, const GlyphAtlas& atlas, float x, float y, TextColor fill,
                     TextColor outline) {
    const int ox = static_cast<int>(std::lround(x)), oy = static_cast<int>(std::lround(y));
    for (const GlyphQuad& q : layout.quads) {
        // Scaling by the atlas size turns u and v back into whole texels, so the layout's
        // coordinates must match the atlas's present size.
        const int ax = static_cast<int>(std::lround(q.u0 * static_cast<float>(atlas.width())));
        const int ay = static_cast<int>(std::lround(q.v0 * static_cast<float>(atlas.height())));
        const int qx = ox + static_cast<int>(std::lround(q.x0)),
                  qy = oy + static_cast<int>(std::lround(q.y0));
        const int w = static_cast<int>(std::lround(q.x1 - q.x0)),
                  h = static_cast<int>(std::lround(q.y1 - q.y0));
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                blend(qx + col, qy + row, q.outline ? outline : fill,
                      atlas.pixels()[static_cast<size_t>(ay + row) * atlas.width() + ax + col]);
    }
}

}  // namespace fw
