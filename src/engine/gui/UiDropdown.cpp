/*
 * Draws the closed list as a button and, while open_ is set, its options as rows of buttons in a
 * modal window. A choice goes through setValue, which clamps the position, refreshes the caption
 * and then calls the handlers if the position changed. Drawing refreshes the caption object again,
 * so a value written straight to the field shows too, though no handler hears of it.
 */
#include "engine/gui/UiDropdown.hpp"

#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/gui/UiText.hpp"

#include <algorithm>

namespace fw {

namespace {
constexpr int kListWindow = 0x7d1;  // the modal window id of open lists
}

// An empty list gives 0, since std::clamp must not get an upper bound of -1 below its lower bound
// of 0.
int UiDropdown::clamp(int position) const {
    return options.empty() ? 0 : std::clamp(position, 0, static_cast<int>(options.size()) - 1);
}

std::string UiDropdown::caption() const {
    return options.empty() ? std::string() : options[static_cast<std::size_t>(clamp(value))];
}

void UiDropdown::showCaption() {
    if (GameObject* object = captionText.get())
        if (auto* text = object->getComponent<UiText>()) text->text = caption();
}

void UiDropdown::setValueWithoutNotify(int position) {
    value = clamp(position);
    showCaption();
}

void UiDropdown::setValue(int position) {
    const int before = value;
    setValueWithoutNotify(position);
    // Compared after clamping: with three options and value 2, setValue(7) stays at 2 and calls
    // nobody.
    if (value == before) return;
    const auto handlers = handlers_;  // a handler may add handlers
    for (const auto& handler : handlers) handler(value);
}

void UiDropdown::setOptions(std::vector<std::string> newOptions) {
    options = std::move(newOptions);
    // The old position is kept if it still fits; position 4 becomes 2 when three options are left,
    // and the handlers are not called.
    setValueWithoutNotify(value);
}

Rect UiDropdown::arrowRect(const Rect& box) {
    const Rect b = box.normalized();
    const float side = 0.7f * b.height;
    // A box 40 high gives a side of 28, with 6 left above, below and to the right.
    return {b.xMax() - 0.15f * b.height - side, b.y + (b.height - side) / 2, side, side};
}

Rect UiDropdown::optionRect(int i) const {
    const Rect box = screenRect().normalized();
    return {box.x, box.yMax() + static_cast<float>(i) * box.height, box.width, box.height};
}

void UiDropdown::draw(Gui& gui, const Rect& box) {
    showCaption();
    drawFocus(gui, box);
    GuiStyle style;
    style.background = picture(background);
    style.font = font;
    style.fontSize = fontSize;
    style.textColor = textColor;
    style.alignment = TextAnchor::MiddleCenter;
    if (!style.background) gui.fill(box, listColor);
    gui.backgroundColor = color;
    gui.enabled = interactable;
    // With a caption object the caption is shown there, not twice.
    if (gui.button(box, captionText ? std::string() : caption(), &style)) open_ = !open_;
    gui.backgroundColor = {1, 1, 1, 1};
    if (const auto sign = picture(arrow)) gui.drawTexture(arrowRect(box), sign.get());
    gui.enabled = true;
    // A list that stops being interactable while open is closed here, so it does not reappear open
    // once it is interactable again.
    if (!open_ || !interactable) {
        open_ = false;
        return;
    }
    // The whole window, in the pixels the list is laid out in.
    const Rect screen = transformedBounds(
        glm::inverse(gui.matrix),
        {0, 0, static_cast<float>(engine().screenWidth()), static_cast<float>(engine().screenHeight())});
    static const GuiStyle none;
    const Rect at = box.normalized();
    gui.modalWindow(kListWindow, screen, [this, &gui, screen, at, style](int) {
        // Inside the window, positions are from its corner.
        const Rect all{0, 0, screen.width, screen.height};
        if (gui.button(all, std::string_view(), &none)) open_ = false;  // a press beside the list
        // The size is read on each turn because setValue below runs handlers, which may replace
        // the options.
        for (int i = 0; i < static_cast<int>(options.size()); ++i) {
            // Under the box, one box-height a row (optionRect, in the layout's pixels).
            const Rect r{at.x - screen.x, at.yMax() + static_cast<float>(i) * at.height - screen.y, at.width,
                         at.height};
            gui.fill(r, i == value
                            ? Color{listColor.r + 0.2f, listColor.g + 0.2f, listColor.b + 0.25f, listColor.a}
                            : listColor);
            GuiStyle item = style;
            // The closed list's picture would cover the row's fill.
            item.background = nullptr;
            if (gui.button(r, options[static_cast<std::size_t>(i)], &item)) {
                open_ = false;
                setValue(i);
            }
        }
    });
}

}  // namespace fw
