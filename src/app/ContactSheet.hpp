#pragma once
// A contact sheet for reviewing pictures: every picture on one background colour, each with its
// resource name and size underneath, packed in rows. Pictures larger than a cell are scaled down
// (never up), so buttons and icons show at the size a 1920-pixel-wide screen draws them.

#include "app/SheetFont.hpp"
#include "engine/platform/Image.hpp"

#include <string>
#include <vector>

class ContactSheet {
public:
    static constexpr int kMaxPictureWidth = 480, kMaxPictureHeight = 320;

    ContactSheet(std::string title, int width, Rgb background, const SheetFont& font);

    // `picture` empty: the cell shows a crossed box, so a missing picture is as plain as a bad one.
    void add(const std::string& name, const fw::Image& picture);

    fw::Image compose() const;

private:
    struct Cell {
        std::string name, size;
        fw::Image thumbnail;  // empty for a missing picture
        int width = 0, height = 0;
    };
    std::string title_;
    int width_;
    Rgb background_;
    const SheetFont& font_;
    std::vector<Cell> cells_;
};
