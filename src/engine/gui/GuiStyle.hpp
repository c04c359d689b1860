#pragma once
// How a control looks: the font, its size, where the text sits in the box (the nine anchors),
// whether it wraps, the insets of the content, the normal background picture stretched over the box,
// the background while pressed, and the text colour.

#include "engine/core/Math.hpp"

#include <memory>
#include <string>

namespace fw {

class Texture;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 left, 1 centre, 2 right; 0 upper, 1 middle, 2 lower.
inline int anchorColumn(TextAnchor anchor) {
    return static_cast<int>(anchor) % 3;
}
inline int anchorRow(TextAnchor anchor) {
    return static_cast<int>(anchor) / 3;
}

// How a picture fills a box: stretched to it, scaled to fit inside it keeping its proportions
// (centred), or scaled to cover it keeping its proportions (the overflow cropped).
enum class ScaleMode { StretchToFill, ScaleToFit, ScaleAndCrop };

struct GuiPadding {
    float left = 0, right = 0, top = 0, bottom = 0;  // pixels
};

struct GuiStyle {
    std::string font;    // "Fonts/GLAWB", "Fonts/sketch"; "" = the default face
    float fontSize = 0;  // pixels; 0 = the GUI's default size
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    GuiPadding padding;
    std::shared_ptr<const Texture> background;        // normal state; none: nothing drawn behind
    std::shared_ptr<const Texture> activeBackground;  // while pressed; none: the normal one
    Color textColor{1, 1, 1, 1};
    float outline = 0;  // pixels of dark outline around the glyphs; 0 = none
    // 1: the text keeps its size. Below 1: a text whose ink does not fit the content box is drawn
    // smaller, in steps of 5 %, until it fits or reaches this fraction of its size; one that does not
    // fit even then keeps that size with its top at the top of the box, running over only downwards.
    float minFontScale = 1;

    // The styles the controls use when the caller gives none.
    static GuiStyle label() {
        GuiStyle s;
        s.wordWrap = true;
        return s;
    }
    static GuiStyle button() {
        GuiStyle s;
        s.alignment = TextAnchor::MiddleCenter;
        return s;
    }
    static GuiStyle box() {
        GuiStyle s;
        s.alignment = TextAnchor::UpperCenter;
        s.wordWrap = true;
        return s;
    }
};

// The styles controls take when the caller names none: a screen may put in its own set (its skin).
struct GuiSkin {
    GuiStyle box = GuiStyle::box();
    GuiStyle button = GuiStyle::button();
    GuiStyle label = GuiStyle::label();
    GuiStyle window = GuiStyle::box();
};

const char* textAnchorName(TextAnchor anchor);

}  // namespace fw
