#pragma once
// Plain labels for the gallery's contact sheets: one TrueType face at one pixel height, rasterised
// with stb_truetype. (The game's own text, with shaping and every script, is the GUI's business;
// sheet labels are resource names, ASCII only.)

#include "engine/platform/Image.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

class SheetFont {
public:
    // Throws std::runtime_error naming the file when it cannot be read or is not a TrueType face.
    SheetFont(const std::filesystem::path& file, float pixelHeight);
    ~SheetFont();
    SheetFont(const SheetFont&) = delete;
    SheetFont& operator=(const SheetFont&) = delete;

    int lineHeight() const { return lineHeight_; }
    int width(const std::string& text) const;
    // Draws `text` with its top at `y`, blending coverage over what is there; clipped to the image.
    void draw(fw::Image& target, int x, int y, const std::string& text, Rgb colour) const;

    // The face the sheets use: Noto Sans from Debian's fonts-noto-core.
    static std::filesystem::path defaultFile();

private:
    struct Face;
    std::unique_ptr<Face> face_;
    float scale_ = 1;
    int ascent_ = 0, lineHeight_ = 0;
};
