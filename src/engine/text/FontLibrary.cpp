/*
 * Finds the font files once, at construction, then opens faces and renders glyphs on demand. A
 * face is known by its number throughout: chain() returns numbers in order of preference, and
 * face() and render() take them. The numbers are positions in the static table, which the face
 * list copies entry by entry, absent files included, so that they stay aligned. The FreeType
 * library and the stroker are shared by all faces, and each opened face keeps its handles until
 * the destructor.
 */
#include "engine/text/FontLibrary.hpp"

#include FT_GLYPH_H

#include <map>
#include <stdexcept>

namespace fw {

namespace {

struct FaceSpec {
    const char* name;
    const char* file;
    int index;
    const char* package;
};

// The face table. The game's display font is a rounded, friendly face; its hand-drawn font a comic
// face; both are bold, as labels are drawn over busy 3D scenes. Noto fills every gap: Latin and
// Cyrillic the display faces lack, Arabic, and the four regional CJK faces.
enum FaceId {
    Comfortaa,
    ComicNeue,
    NotoSansBold,
    NotoSans,
    NotoArabicBold,
    NotoArabic,
    CjkBold,  // + CjkVariant
    // Four places are kept for each CJK weight, so adding a CjkVariant picks the region: CjkBold
    // is 6, and Simplified (2) gives 8, the SC Bold entry.
    CjkRegular = CjkBold + 4,
    Symbols = CjkRegular + 4,
    Symbols2,
    FaceCount
};

// The rows must stand in the order of FaceId, whose values index this table and the list built
// from it.
const FaceSpec kFaces[FaceCount] = {
    {"Comfortaa Bold", "Comfortaa-Bold.ttf", 0, "fonts-comfortaa"},
    {"Comic Neue Bold", "ComicNeue-Bold.otf", 0, "fonts-comic-neue"},
    {"Noto Sans Bold", "NotoSans-Bold.ttf", 0, "fonts-noto-core"},
    {"Noto Sans", "NotoSans-Regular.ttf", 0, "fonts-noto-core"},
    {"Noto Sans Arabic Bold", "NotoSansArabic-Bold.ttf", 0, "fonts-noto-core"},
    {"Noto Sans Arabic", "NotoSansArabic-Regular.ttf", 0, "fonts-noto-core"},
    // The collection's face order is JP, KR, SC, TC, the order of CjkVariant.
    {"Noto Sans CJK JP Bold", "NotoSansCJK-Bold.ttc", 0, "fonts-noto-cjk"},
    {"Noto Sans CJK KR Bold", "NotoSansCJK-Bold.ttc", 1, "fonts-noto-cjk"},
    {"Noto Sans CJK SC Bold", "NotoSansCJK-Bold.ttc", 2, "fonts-noto-cjk"},
    {"Noto Sans CJK TC Bold", "NotoSansCJK-Bold.ttc", 3, "fonts-noto-cjk"},
    {"Noto Sans CJK JP", "NotoSansCJK-Regular.ttc", 0, "fonts-noto-cjk"},
    {"Noto Sans CJK KR", "NotoSansCJK-Regular.ttc", 1, "fonts-noto-cjk"},
    {"Noto Sans CJK SC", "NotoSansCJK-Regular.ttc", 2, "fonts-noto-cjk"},
    {"Noto Sans CJK TC", "NotoSansCJK-Regular.ttc", 3, "fonts-noto-cjk"},
    {"Noto Sans Symbols", "NotoSansSymbols-Regular.ttf", 0, "fonts-noto-core"},
    {"Noto Sans Symbols2", "NotoSansSymbols2-Regular.ttf", 0, "fonts-noto-core"},
};

}  // namespace

FontLibrary::FontLibrary(const std::filesystem::path& fontRoot) {
    // Keyed by file name, so the four faces of a collection share one search result. An empty path
    // means not found.
    std::map<std::string, std::filesystem::path> wanted;
    for (const FaceSpec& spec : kFaces) wanted[spec.file];
    std::error_code error;
    // With the error code, an unreadable folder ends the walk instead of throwing; whatever was
    // not found by then counts as missing.
    for (auto it = std::filesystem::recursive_directory_iterator(
             fontRoot, std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        auto found = wanted.find(it->path().filename().string());
        // When a name occurs more than once under the root, the first one met is kept.
        if (found != wanted.end() && found->second.empty()) found->second = it->path();
    }

    for (const FaceSpec& spec : kFaces) {
        FontFace face;
        face.name = spec.name;
        face.file = wanted[spec.file];
        face.index = spec.index;
        face.package = spec.package;
        // One entry per face rather than per file, which lets the count be compared with the
        // number of faces below. The face is still added, to keep the numbering.
        if (face.file.empty()) missing_.push_back(std::string(spec.file) + " (" + spec.package + ")");
        faces_.push_back(std::move(face));
    }
    if (missing_.size() == faces_.size())
        throw std::runtime_error("text: no fonts found under " + fontRoot.string() +
                                 "; install fonts-comfortaa fonts-comic-neue fonts-noto-core fonts-noto-cjk");
    // Last, so that nothing needs freeing when the constructor throws.
    if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("text: FreeType did not start");
    FT_Stroker_New(library_, &stroker_);
}

// Faces and stroker belong to the library and must go before it. Faces never opened have null
// handles and are skipped.
FontLibrary::~FontLibrary() {
    for (FontFace& face : faces_) {
        if (face.hb) hb_font_destroy(face.hb);
        if (face.ft) FT_Done_Face(face.ft);
    }
    if (stroker_) FT_Stroker_Done(stroker_);
    FT_Done_FreeType(library_);
}

// Builds the full order of preference first, then drops the faces whose files are absent.
// "Fonts/GLAWB" with Simplified gives 0, 2, 4, 8, 3, 5, 12, 14, 15 when all are installed; the
// default font with Japanese gives 3, 5, 10, 14, 15.
std::vector<int> FontLibrary::chain(std::string_view font, CjkVariant cjk) const {
    int primary;
    bool bold = true;
    if (font == "Fonts/GLAWB") {
        primary = Comfortaa;
    } else if (font == "Fonts/sketch") {
        primary = ComicNeue;
    } else if (font.empty()) {
        primary = NotoSans;
        bold = false;
    } else {
        throw std::invalid_argument(
            "text: unknown font \"" + std::string(font) +
            "\" (the game has \"Fonts/GLAWB\", \"Fonts/sketch\" and the default \"\")");
    }
    std::vector<int> order{primary};
    if (bold) order.push_back(NotoSansBold);
    order.push_back(bold ? NotoArabicBold : NotoArabic);
    order.push_back((bold ? CjkBold : CjkRegular) + static_cast<int>(cjk));
    // The regular faces close a bold chain: if a bold file is missing, its script still draws.
    if (bold) {
        order.push_back(NotoSans);
        order.push_back(NotoArabic);
        order.push_back(CjkRegular + static_cast<int>(cjk));
    }
    order.push_back(Symbols);
    order.push_back(Symbols2);
    std::vector<int> present;
    for (int id : order)
        if (!faces_[id].file.empty()) present.push_back(id);
    if (present.empty())
        throw std::runtime_error("text: no face installed for font \"" + std::string(font) + "\"");
    return present;
}

// A set `ft` marks the face as open, so the work below is done once. The reference stays valid for
// the library's life, as the list does not change after construction. A number outside the table
// throws std::out_of_range.
FontFace& FontLibrary::face(int index) {
    FontFace& face = faces_.at(index);
    if (face.ft) return face;
    if (FT_New_Face(library_, face.file.c_str(), face.index, &face.ft) != 0)
        throw std::runtime_error("text: cannot read " + face.file.string());
    // HarfBuzz reads the file by itself, apart from FreeType's handle; both must be given the same
    // face index, or glyph numbers would not match.
    hb_blob_t* blob = hb_blob_create_from_file(face.file.c_str());
    hb_face_t* hbFace = hb_face_create(blob, face.index);
    face.hb = hb_font_create(hbFace);
    // The font holds its own reference to the face, and the face to the blob, so these calls only
    // give up the local ones.
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
    // Shaping runs in font units; layouts scale the result to their own size.
    face.unitsPerEm = static_cast<float>(hb_face_get_upem(hb_font_get_face(face.hb)));
    hb_font_set_scale(face.hb, static_cast<int>(face.unitsPerEm), static_cast<int>(face.unitsPerEm));
    hb_font_extents_t extents{};
    hb_font_get_h_extents(face.hb, &extents);
    face.ascender = static_cast<float>(extents.ascender) / face.unitsPerEm;
    // HarfBuzz counts down from the baseline as negative, hence the sign: -250 at 1000 units per
    // em becomes 0.25.
    face.descender = static_cast<float>(-extents.descender) / face.unitsPerEm;
    face.lineGap = static_cast<float>(extents.line_gap) / face.unitsPerEm;
    return face;
}

// Returns an empty bitmap, width 0, when the glyph cannot be loaded or drawn, and for glyphs
// without ink such as a space. Sizes are in 1/64 pixel: 24 pixels are 1536.
GlyphBitmap FontLibrary::render(int faceIndex, std::uint32_t glyph, std::int32_t pixelSize64,
                                std::int32_t outline64) {
    FontFace& face = this->face(faceIndex);
    // The size is a setting of the shared FreeType face, so it is remembered there and set again
    // only when it changes.
    if (face.pixelSize64 != pixelSize64) {
        FT_Set_Char_Size(face.ft, 0, pixelSize64, 72, 72);  // at 72 dpi a point is a pixel
        face.pixelSize64 = pixelSize64;
    }
    GlyphBitmap out;
    // Light hinting moves outlines only vertically, so advances stay those the shaper measured.
    if (FT_Load_Glyph(face.ft, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return out;
    // A copy separate from the face's glyph slot, which the stroker and the rasteriser can
    // replace.
    FT_Glyph image = nullptr;
    if (FT_Get_Glyph(face.ft->glyph, &image) != 0) return out;
    if (outline64 > 0 && image->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Stroker_Set(stroker_, outline64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        // False asks for the outer border, true frees the unstroked glyph and puts the result in
        // `image`.
        FT_Glyph_StrokeBorder(&image, stroker_, false, true);
    }
    // On success `image` becomes the bitmap glyph and the outline is freed; on failure it is still
    // the outline. Either way the one release at the end is right.
    if (FT_Glyph_To_Bitmap(&image, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
        auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(image);
        const FT_Bitmap& b = bitmap->bitmap;
        out.width = static_cast<int>(b.width);
        out.height = static_cast<int>(b.rows);
        out.left = bitmap->left;
        out.top = bitmap->top;
        out.pixels.resize(static_cast<size_t>(out.width) * out.height);
        // Source rows are `pitch` bytes apart, which may exceed the width; the copy is packed
        // without gaps, as its readers index it by width.
        for (int row = 0; row < out.height; ++row)
            for (int col = 0; col < out.width; ++col)
                out.pixels[static_cast<size_t>(row) * out.width + col] = b.buffer[row * b.pitch + col];
    }
    FT_Done_Glyph(image);
    return out;
}

}  // namespace fw
