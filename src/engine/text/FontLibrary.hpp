#pragma once
// The faces text is drawn in, found by file name under the system font folder (Debian's font packages
// put them there; no font configuration service is needed for a fixed set), and the fallback order of
// each of the game's fonts. Faces open on first use: the CJK collections are large and most labels
// never need them.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_STROKER_H
#include <hb.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// Which regional CJK face draws Han characters: the same code point has a different shape in each.
enum class CjkVariant { Japanese, Korean, Simplified, Traditional };

struct FontFace {
    std::string name;  // family and style, "Noto Sans CJK SC Bold"
    std::filesystem::path file;
    int index = 0;         // face within a collection file
    std::string package;   // the Debian package that installs the file
    FT_Face ft = nullptr;  // null until opened
    hb_font_t* hb = nullptr;
    float unitsPerEm = 1000;
    float ascender = 0, descender = 0, lineGap = 0;  // ems; descender positive below the baseline
    std::int32_t pixelSize64 = 0;                    // the size FreeType is set to, 1/64 pixel

    bool hasChar(char32_t code) const { return FT_Get_Char_Index(ft, code) != 0; }
};

// One coverage image of a glyph: rows top down, `left`/`top` from the pen origin (y up, in pixels).
struct GlyphBitmap {
    int width = 0, height = 0, left = 0, top = 0;
    std::vector<std::uint8_t> pixels;
};

class FontLibrary {
public:
    explicit FontLibrary(const std::filesystem::path& fontRoot);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Faces to try in order for `font` ("Fonts/GLAWB", "Fonts/sketch", "" = default). Throws
    // std::invalid_argument for a font the game does not have.
    std::vector<int> chain(std::string_view font, CjkVariant cjk) const;
    FontFace& face(int index);  // opens it on first use
    // Files the chains name that are not installed, with their package ("file (package)").
    const std::vector<std::string>& missing() const { return missing_; }

    // Renders glyph `glyph` of `face` at `pixelSize64`; with `outline64` > 0 the glyph widened by that
    // radius (the stroke's outer border), which is drawn behind the fill to outline it.
    GlyphBitmap render(int face, std::uint32_t glyph, std::int32_t pixelSize64, std::int32_t outline64);

private:
    FT_Library library_ = nullptr;
    FT_Stroker stroker_ = nullptr;
    std::vector<FontFace> faces_;  // index = position in the face table; absent files have no file
    std::vector<std::string> missing_;
};

}  // namespace fw
