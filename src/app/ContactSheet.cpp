/*
 * Collects pictures as labelled cells and draws them all onto one opaque image. Each added picture
 * is shrunk at once and only the thumbnail is kept, with a cell width that also makes room for its
 * labels. Composing takes two passes over the cells: the first breaks them into rows and finds the
 * sheet's height, the second paints. Both passes must use the same spacing, or the rows would no
 * longer fit the height. Composing changes nothing in the object, so it can be repeated.
 */
#include "app/ContactSheet.hpp"

#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_resize.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMargin = 24, kGap = 20, kMissingSize = 96;
constexpr Rgb kMissingColour{229, 87, 74};

// Shrinks to fit the cell, filtering in linear light with alpha weighting, so edges stay clean.
fw::Image thumbnailOf(const fw::Image& picture) {
    // The 1.0 in the minimum is what prevents enlarging. A 960 x 320 picture gives min(1, 0.5, 1)
    // = 0.5 and becomes 480 x 160.
    const double scale = std::min({1.0, double(ContactSheet::kMaxPictureWidth) / picture.width,
                                   double(ContactSheet::kMaxPictureHeight) / picture.height});
    if (scale >= 1.0) return picture;
    // Keeps at least one pixel each way: 4800 x 2 scales by 0.1, and its height of 0.2 would round
    // to 0.
    fw::Image small(std::max(1, int(std::lround(picture.width * scale))),
                    std::max(1, int(std::lround(picture.height * scale))));
    // A stride of 0 means tightly packed rows. The 4 and 3 are the channel count and the index of
    // alpha.
    stbir_resize_uint8_srgb(picture.rgba.data(), picture.width, picture.height, 0, small.rgba.data(),
                            small.width, small.height, 0, 4, 3, 0);
    return small;
}

// Clips the rectangle to the image, so callers may pass one that hangs over an edge. It overwrites
// alpha with 255 rather than blending.
void fill(fw::Image& image, int x, int y, int w, int h, Rgb colour) {
    for (int row = std::max(0, y); row < std::min(image.height, y + h); ++row)
        for (int col = std::max(0, x); col < std::min(image.width, x + w); ++col) {
            uint8_t* p = image.pixel(col, row);
            p[0] = colour.r, p[1] = colour.g, p[2] = colour.b, p[3] = 255;
        }
}

// Straight-alpha "over" onto the opaque sheet.
void blend(fw::Image& sheet, const fw::Image& picture, int x, int y) {
    for (int row = 0; row < picture.height; ++row) {
        if (y + row < 0 || y + row >= sheet.height) continue;
        for (int col = 0; col < picture.width; ++col) {
            if (x + col < 0 || x + col >= sheet.width) continue;
            const uint8_t* s = picture.pixel(col, row);
            uint8_t* d = sheet.pixel(x + col, y + row);
            const int a = s[3];
            // Adding 127 before the division rounds to the nearest value. Alpha 255 gives exactly
            // the picture's colour and alpha 0 leaves the sheet as it was. The sheet's own alpha
            // is not touched and stays at 255 from the background fill.
            for (int k = 0; k < 3; ++k)
                d[k] = static_cast<uint8_t>((s[k] * a + d[k] * (255 - a) + 127) / 255);
        }
    }
}

// Draws a square frame and its two diagonals, all t pixels thick. The diagonals are built from
// one-pixel-high runs, whose ends reach up to two pixels outside the square.
void missingMark(fw::Image& sheet, int x, int y, int size) {
    const int t = 4;
    fill(sheet, x, y, size, t, kMissingColour);
    fill(sheet, x, y + size - t, size, t, kMissingColour);
    fill(sheet, x, y, t, size, kMissingColour);
    fill(sheet, x + size - t, y, t, size, kMissingColour);
    for (int i = 0; i < size; ++i) {
        fill(sheet, x + i - t / 2, y + i, t, 1, kMissingColour);
        fill(sheet, x + size - 1 - i - t / 2, y + i, t, 1, kMissingColour);
    }
}

// Dark labels on light backgrounds, light ones on dark.
Rgb labelColour(Rgb background) {
    // The weights add up to 1000, so the result stays within 0 to 255. A grey of 128 gives 128 and
    // {100, 143, 69} gives 121, so both take white labels.
    const int luma = (background.r * 299 + background.g * 587 + background.b * 114) / 1000;
    return luma > 150 ? Rgb{40, 30, 24} : Rgb{255, 255, 255};
}

}  // namespace

// The font is held by reference and must outlive the sheet.
ContactSheet::ContactSheet(std::string title, int width, Rgb background, const SheetFont& font)
    : title_(std::move(title)), width_(width), background_(background), font_(font) {}

void ContactSheet::add(const std::string& name, const fw::Image& picture) {
    Cell cell;
    cell.name = name;
    if (picture.empty()) {
        cell.size = "missing";
        cell.width = cell.height = kMissingSize;
    } else {
        cell.size = std::to_string(picture.width) + " x " + std::to_string(picture.height);
        cell.thumbnail = thumbnailOf(picture);
        cell.width = cell.thumbnail.width;
        cell.height = cell.thumbnail.height;
    }
    // A long label can widen the cell beyond its picture. The cap keeps the cell within the
    // margins, so that it fits a row of its own.
    cell.width = std::min(width_ - 2 * kMargin,
                          std::max({cell.width, font_.width(cell.name), font_.width(cell.size)}));
    cells_.push_back(std::move(cell));
}

fw::Image ContactSheet::compose() const {
    // Rows first: each row as tall as its tallest picture, every label of a row on one line.
    struct Row {
        std::size_t first = 0, end = 0;
        int pictureHeight = 0;
    };
    std::vector<Row> rows;
    int x = kMargin;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        // The empty test opens the first row and keeps back() valid. On a 1920-wide sheet the
        // limit is 1896: cells 480 wide start at 24, 524 and 1024, and a fourth at 1524 would end
        // at 2004, so it starts a new row.
        if (rows.empty() || x + cells_[i].width > width_ - kMargin) {
            rows.push_back({i, i, 0});
            x = kMargin;
        }
        rows.back().end = i + 1;
        rows.back().pictureHeight = std::max(rows.back().pictureHeight, cells_[i].height);
        x += cells_[i].width + kGap;
    }
    // The 6 is the 4 pixels between picture and name plus 2 below the size line.
    const int labelHeight = 2 * font_.lineHeight() + 6;
    int height = kMargin + font_.lineHeight() + kGap;
    for (const Row& row : rows) height += row.pictureHeight + labelHeight + kGap;
    // Each row added a gap after itself; this turns the last one into the bottom margin.
    height += kMargin - kGap;

    fw::Image sheet(width_, height);
    // Must come before any blending, which assumes an opaque sheet.
    fill(sheet, 0, 0, width_, height, background_);
    const Rgb ink = labelColour(background_);
    font_.draw(sheet, kMargin, kMargin, title_, ink);
    int y = kMargin + font_.lineHeight() + kGap;
    for (const Row& row : rows) {
        x = kMargin;
        for (std::size_t i = row.first; i < row.end; ++i) {
            const Cell& cell = cells_[i];
            // Pictures stand on a common line, centred in their cells.
            const int px =
                x + (cell.width - (cell.thumbnail.empty() ? kMissingSize : cell.thumbnail.width)) / 2;
            if (cell.thumbnail.empty()) {
                // Subtracting its own height from the row's puts the box on the line where the
                // other pictures stand.
                missingMark(sheet, px, y + row.pictureHeight - kMissingSize, kMissingSize);
            } else {
                blend(sheet, cell.thumbnail, px, y + row.pictureHeight - cell.thumbnail.height);
            }
            const int ly = y + row.pictureHeight + 4;
            font_.draw(sheet, x, ly, cell.name, ink);
            font_.draw(sheet, x, ly + font_.lineHeight(), cell.size, ink);
            x += cell.width + kGap;
        }
        y += row.pictureHeight + labelHeight + kGap;
    }
    return sheet;
}
