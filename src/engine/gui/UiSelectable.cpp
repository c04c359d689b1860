/*
 * Finds a UiFocus once, in start, and compares its selected object with this one to decide whether
 * the highlight shows.
 */
#include "engine/gui/UiSelectable.hpp"

#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/gui/UiFocus.hpp"

namespace fw {

namespace {
constexpr float kFocusFrame = 4;  // pixels around the widget
}

void UiSelectable::start() {
    focus_ = engine().findObjectOfType<UiFocus>();
}

bool UiSelectable::focused() const {
    const UiFocus* focus = focus_.get();
    return focus && focus->selected() == &gameObject();
}

void UiSelectable::drawFocus(Gui& gui, const Rect& box) const {
    if (!focused() || !interactable) return;
    // With a negative width or height, adding the frame would shrink the box instead of growing
    // it.
    const Rect b = box.normalized();
    gui.color = faded({1, 1, 1, 1});
    // A filled rectangle, not an outline: a 100 by 40 box gives 108 by 48.
    gui.fill({b.x - kFocusFrame, b.y - kFocusFrame, b.width + 2 * kFocusFrame, b.height + 2 * kFocusFrame},
             focusColor);
}

}  // namespace fw
