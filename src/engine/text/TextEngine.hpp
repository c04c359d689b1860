#pragma once
// Shaped text for every language the game ships: a UTF-8 string and a style become positioned glyph
// quads over one coverage atlas. Shaping (HarfBuzz), right-to-left order (FriBiDi) and line breaking
// (libunibreak) happen once per distinct (text, style); after that a label costs a hash look-up.
// The window draws the quads; tests and the gallery rasterise the same quads on the CPU, so what a test
// measures is exactly what a player sees.

#include <cstdint>
#include <filesystem>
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
    int line = 0;  // the line of the glyph it draws
};

// Where ink falls: pixels from the layout's top-left, y downwards; empty (x1 <= x0) where none does.
struct InkBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return !(x1 > x0 && y1 > y0); }
    void add(float left, float top, float right, float bottom);
};

// One laid-out line: the part of the text it holds and where its ink falls.
struct LaidLine {
    std::uint32_t begin = 0, end = 0;  // bytes of the text, the spaces it broke at included
    InkBox ink;                        // outline included
};

// One shaped glyph, for measuring and for tests: which glyph of which face stands where.
struct LaidGlyph {
    std::uint32_t glyph = 0;    // glyph id in its face; 0 is .notdef, the box of a missing character
    std::uint32_t cluster = 0;  // byte offset in the text of the first character it draws
    int face = 0;               // index into TextLayout::faces
    int line = 0;
    float x = 0, y = 0;  // pixels from the layout's top-left: the glyph's origin on its baseline
};

struct TextLayout {
    float width = 0, height = 0;  // pixels: the box the lines are aligned in
    int lineCount = 0;
    std::vector<GlyphQuad> quads;    // outline quads first, then the fill, so one pass draws them right
    std::vector<std::string> faces;  // names of the faces used ("Comfortaa Bold"), in order of first use
    std::vector<LaidGlyph> glyphs;   // in visual order, line by line
    float baseline = 0;              // pixels from the top to the first line's baseline
    float widestLine = 0;            // pixels: the ink box's width (the box is wrapWidth when wrapping)
    std::vector<LaidLine> lines;     // lineCount of them, top down
    InkBox ink;                      // of every quad, outline included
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
    // The same with the fonts looked for under `fontRoot` instead.
    explicit TextEngine(const std::filesystem::path& fontRoot);
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // The layout of `utf8` in `style`, shaped on first request and cached. The reference stays valid
    // until a collect() that finds it unused. Invalid UTF-8 shows as U+FFFD, a tab as a space; a size
    // outside half a pixel to 4096 pixels lays out nothing. Throws std::invalid_argument for a font the
    // game does not have.
    const TextLayout& layout(std::string_view utf8, const TextStyle& style);
    const GlyphAtlas& atlas() const;

    // Forgets the layouts not asked for since the previous collect(); call once a frame so that text
    // that changes every frame (counters, timers) does not pile up.
    void collect();
    size_t cachedLayouts() const;

    // The language of styles that name none: the game's current locale code, so that Han characters
    // take the regional face of the language being read and lines break by its rules.
    void setLanguage(std::string_view code);

    // Font files the fallback chains name that are not installed, "file (package)"; non-empty means
    // some script may show boxes.
    const std::vector<std::string>& missingFonts() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fw
