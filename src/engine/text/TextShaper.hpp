#pragma once
// Text to lines of positioned glyphs. Per paragraph: each word goes to the first face of the font's
// fallback chain that has all its characters (so a word is never drawn in two faces when one will do),
// FriBiDi resolves the right-to-left levels, libunibreak finds where lines may break, HarfBuzz shapes
// each run of one face, script and direction, and the runs of a line are put in visual order.

#include "engine/text/FontLibrary.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace fw {

struct ShapedGlyph {
    int face = 0;  // index in the FontLibrary
    std::uint32_t glyph = 0;
    std::uint32_t cluster = 0;  // index of its first character in the shaped text
    float x = 0, y = 0;         // pixels: origin from the line's start on its baseline, y up
    float advance = 0;          // pixels the pen moves after it
};

struct ShapedLine {
    std::vector<ShapedGlyph> glyphs;  // in visual order, left to right
    float width = 0;                  // pixels, trailing white space excluded
    float ascent = 0, descent = 0;    // pixels above and below the baseline, gap included
    int start = 0, end = 0;           // characters of the text on it, the spaces it broke at included
};

class TextShaper {
public:
    explicit TextShaper(FontLibrary& fonts);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // `chain`: face indices to try in order; `size` the em size in pixels; `wrapWidth` 0 = no wrap.
    // `language` is a locale code; "" leaves script-specific choices to the text itself.
    std::vector<ShapedLine> shape(const std::u32string& text, const std::vector<int>& chain, float size,
                                  float wrapWidth, std::string_view language);

    // The regional CJK face for `language`, else the one the text's own kana or hangul ask for.
    static CjkVariant cjkVariant(std::string_view language, const std::u32string& text);

private:
    struct Run {
        int start, end;  // characters, paragraph-relative
        int face;
        int level;  // bidi embedding level, odd = right to left
        std::uint32_t script;
    };

    void shapeParagraph(const char32_t* text, int length, int offset, const std::vector<int>& chain,
                        float size, float wrapWidth, std::string_view language,
                        std::vector<ShapedLine>& lines);
    std::vector<ShapedGlyph> shapeRun(const char32_t* context, int contextLength, const Run& run,
                                      int clusterBase, float size, std::string_view language);
    bool placesMarks(int face, const char32_t* word, int length);
    ShapedLine emptyLine(int face, float size);

    FontLibrary& fonts_;
    hb_buffer_t* buffer_;
};

}  // namespace fw
