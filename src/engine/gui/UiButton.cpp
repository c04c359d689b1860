#include "engine/gui/UiButton.hpp"

#include "engine/gui/Gui.hpp"

namespace fw {

void UiButton::click() {
    if (!interactable) return;
    const auto handlers = handlers_;  // a handler may add or clear handlers
    for (const auto& handler : handlers) handler();
}

void UiButton::draw(Gui& gui, const Rect& box) {
    drawFocus(gui, box);
    GuiStyle style;
    style.background = picture(background);
    style.activeBackground = picture(pressedBackground);
    style.font = font;
    style.fontSize = fontSize;
    style.textColor = textColor;
    style.alignment = alignment;
    // The colour tints the button's picture, or fills its box when it has none; the text keeps its own.
    gui.enabled = interactable;
    if (!style.background) gui.fill(box, color);
    gui.backgroundColor = color;
    const bool clicked = gui.button(box, text, &style);
    gui.backgroundColor = {1, 1, 1, 1};
    gui.enabled = true;
    if (clicked) click();
}

}  // namespace fw
