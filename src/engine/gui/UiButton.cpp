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
    gui.enabled = interactable;
    const bool clicked = gui.button(box, text, &style);
    gui.enabled = true;
    if (clicked) click();
}

}  // namespace fw
