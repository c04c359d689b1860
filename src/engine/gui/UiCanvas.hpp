#pragma once
// Scales the widgets under it with the window: they are laid out in pixels of a reference screen
// (1280 x 720), and each GUI pass maps that screen onto the window as it is now, so a resized window
// keeps the layout whole. "fit" shows the whole reference screen as large as it fits, centred (the
// spare band shows what lies behind); "height" keeps the top-left corner and scales by height, so
// widgets laid out along the left edge stay there and those along the bottom stay at the bottom.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/gui/Rect.hpp"

#include <string>

namespace fw {

class UiCanvas : public Component {
public:
    float referenceWidth = 1280, referenceHeight = 720;
    std::string match = "fit";  // "fit" or "height"

    // From reference pixels to window pixels, on a window of `width` x `height`.
    Mat4 matrix(float width, float height) const;
    // The canvas on `object` or the nearest of its ancestors; null without one.
    static const UiCanvas* of(const GameObject& object);
};

}  // namespace fw
