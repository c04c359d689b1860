#pragma once
// Shaped text for every language the game ships: a UTF-8 string and a style become positioned glyph
// quads over one coverage atlas. Shaping (HarfBuzz), right-to-left order (FriBiDi) and line breaking
// (libunibreak) happen once per distinct (text, style); after that a label costs a hash look-up.
// The window draws the quads; tests and the gallery rasterise the same quads on the CPU, so what a test
// measures is exactly what a player sees.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    std::string font;  // "Fonts/GLAWB", "Fonts/sketch", "" = the default face
    float size = 16;   // pixels (em size)
    TextAlign align = TextAlign::Left;
    float wrapWidth = 0;   // pixels, 0 = no wrap
    float outline = 0;     // pixels of outline around every glyph, 0 = none
    std::string language;  // locale code ("zh", "tw", "ja", "ko", ...): picks the CJK face and line
                           // breaking rules; "" = guessed from the text
};

// One glyph image placed in a layout. Coordinates are pixels from the layout's top-left, y downwards;
// texture coordinates are 0..1 over the atlas.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    bool outline;  // true: the stroked outline behind the fill
};

struct TextLayout {
    float width = 0, height = 0;  // pixels: the box the lines are aligned in
    int lineCount = 0;
    std::vector<GlyphQuad> quads;    // outline quads first, then the fill, so one pass draws them right
    std::vector<std::string> faces;  // family names of the faces used, in order of first use
};

// 8-bit coverage for every glyph image laid out so far. Grows as new glyphs arrive; when it does, every
// cached layout's texture coordinates are updated with it, so a layout handed out earlier stays right.
class GlyphAtlas {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }  // width * height, rows top down
    std::uint64_t version() const { return version_; }                   // bumps when pixels change

private:
    friend class TextEngine;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 0;
};

class TextEngine {
public:
    // Finds the fonts under /usr/share/fonts; throws std::runtime_error naming the missing package if
    // a face the game needs is not installed.
    TextEngine();
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // The layout of `utf8` in `style`; cached, and the reference stays valid for the engine's life.
    const TextLayout& layout(std::string_view utf8, const TextStyle& style);
    const GlyphAtlas& atlas() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fw
