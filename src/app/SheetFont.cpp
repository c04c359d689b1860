/*
 * Measures and draws one-line labels with a single stb_truetype face. The constructor loads the
 * file and fixes the scale and line metrics that the other methods share. Measuring and drawing
 * walk the text alike, adding each glyph's advance and the kerning to the next, so a change to one
 * walk must be made in the other or labels will no longer fit their measured width.
 */
#include "app/SheetFont.hpp"

#include "engine/platform/SafeFile.hpp"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include <cmath>
#include <stdexcept>
#include <vector>

struct SheetFont::Face {
    std::string bytes;  // stb_truetype keeps pointers into these
    stbtt_fontinfo info{};
};

namespace {

// Labels are resource names: anything outside printable ASCII is shown as '?'.
int codepoint(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 32 && u < 127 ? u : '?';
}

}  // namespace

SheetFont::SheetFont(const std::filesystem::path& file, float pixelHeight) : face_(std::make_unique<Face>()) {
    face_->bytes = fw::SafeFile::read(file, 256 * 1024 * 1024);  // the largest CJK faces are tens of MB
    const auto* data = reinterpret_cast<const unsigned char*>(face_->bytes.data());
    // Index 0 takes the first face when the file is a collection; a negative offset means the data
    // is no font.
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&face_->info, data, offset))
        throw std::runtime_error(file.string() + ": not a TrueType font");
    scale_ = stbtt_ScaleForPixelHeight(&face_->info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
    ascent_ = static_cast<int>(std::lround(ascent * scale_));
    // Descent is negative below the baseline, so subtracting it adds height. With ascent 1000,
    // descent -300, gap 0 and a pixel height of 26, the scale is 0.02, the ascent 20 and the line
    // height 26.
    lineHeight_ = static_cast<int>(std::lround((ascent - descent + gap) * scale_));
}

// Defined here because the unique_ptr needs the complete Face to delete it, and the header only
// declares that type.
SheetFont::~SheetFont() = default;

std::filesystem::path SheetFont::defaultFile() {
    return "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
}

int SheetFont::width(const std::string& text) const {
    float x = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&face_->info, codepoint(text[i]), &advance, &bearing);
        x += advance * scale_;
        if (i + 1 < text.size())
            x += scale_ *
                 stbtt_GetCodepointKernAdvance(&face_->info, codepoint(text[i]), codepoint(text[i + 1]));
    }
    // Rounded up, so a fractional last pixel still counts; empty text gives 0.
    return static_cast<int>(std::ceil(x));
}

void SheetFont::draw(fw::Image& target, int x, int y, const std::string& text, Rgb colour) const {
    float pen = static_cast<float>(x);
    const int baseline = y + ascent_;
    std::vector<unsigned char> coverage;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = codepoint(text[i]);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The fraction of the pen position goes into the rasteriser and the whole part into
        // `left`: a pen at 10.25 gives shift 0.25 and column 10. The box and the bitmap must get
        // the same shift, or their sizes could differ.
        const float shift = pen - std::floor(pen);
        stbtt_GetCodepointBitmapBoxSubpixel(&face_->info, c, scale_, scale_, shift, 0, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        // A glyph without ink, such as a space, has an empty box and only moves the pen.
        if (w > 0 && h > 0) {
            coverage.assign(static_cast<size_t>(w) * h, 0);
            stbtt_MakeCodepointBitmapSubpixel(&face_->info, coverage.data(), w, h, w, scale_, scale_, shift,
                                              0, c);
            // The box is relative to the pen and the baseline, with y downwards, so y0 is usually
            // negative.
            const int left = static_cast<int>(std::floor(pen)) + x0, top = baseline + y0;
            for (int row = 0; row < h; ++row) {
                const int ty = top + row;
                if (ty < 0 || ty >= target.height) continue;
                for (int col = 0; col < w; ++col) {
                    const int tx = left + col;
                    if (tx < 0 || tx >= target.width) continue;
                    const int a = coverage[static_cast<size_t>(row) * w + col];
                    uint8_t* p = target.pixel(tx, ty);
                    // Adding 127 rounds to the nearest value. Coverage 0 keeps the old byte and
                    // 255 gives the exact colour; 128 of white over black gives (255 * 128 + 127)
                    // / 255 = 128.
                    p[0] = static_cast<uint8_t>((colour.r * a + p[0] * (255 - a) + 127) / 255);
                    p[1] = static_cast<uint8_t>((colour.g * a + p[1] * (255 - a) + 127) / 255);
                    p[2] = static_cast<uint8_t>((colour.b * a + p[2] * (255 - a) + 127) / 255);
                }
            }
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&face_->info, c, &advance, &bearing);
        pen += advance * scale_;
        if (i + 1 < text.size())
            pen += scale_ * stbtt_GetCodepointKernAdvance(&face_->info, c, codepoint(text[i + 1]));
    }
}
