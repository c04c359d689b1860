#pragma once
// A text label in its box, in its own font, size, alignment and colour.

#include "engine/gui/GuiStyle.hpp"
#include "engine/gui/UiWidget.hpp"

namespace fw {

class UiText : public UiWidget {
public:
    std::string text;
    std::string font;  // "" = the default face
    float fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = true;
    float outline = 0;
    float minFontScale = 1;  // below 1: a text too big for the box is drawn smaller, down to this

    GuiStyle style() const;

protected:
    void draw(Gui& gui, const Rect& box) override;
};

}  // namespace fw
