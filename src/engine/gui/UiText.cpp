/*
 * Gathers the label's public fields into a GuiStyle at each draw, so a field changed in code shows
 * in the next GUI pass.
 */
#include "engine/gui/UiText.hpp"

#include "engine/gui/Gui.hpp"

namespace fw {

GuiStyle UiText::style() const {
    GuiStyle s;
    s.font = font;
    s.fontSize = fontSize;
    s.alignment = alignment;
    s.wordWrap = wordWrap;
    s.outline = outline;
    s.minFontScale = minFontScale;
    return s;
}

void UiText::draw(Gui& gui, const Rect& box) {
    GuiStyle s = style();
    s.textColor = color;
    gui.label(box, text, &s);
}

}  // namespace fw
