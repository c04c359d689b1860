/*
 * Maps reference pixels to window pixels with one uniform scale, and finds the canvas a widget
 * belongs to by walking up its parents.
 */
#include "engine/gui/UiCanvas.hpp"

#include "engine/core/GameObject.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace fw {

Mat4 UiCanvas::matrix(float width, float height) const {
    if (referenceWidth <= 0 || referenceHeight <= 0 || width <= 0 || height <= 0) return Mat4(1.0f);
    float s = height / referenceHeight;
    Vec3 offset{0, 0, 0};
    if (match != "height") {
        s = std::min(width / referenceWidth, s);
        // A 1600 x 720 window gives s = min(1.25, 1) = 1 and an offset of (160, 0).
        offset = {(width - s * referenceWidth) / 2, (height - s * referenceHeight) / 2, 0};
    }
    return glm::scale(glm::translate(Mat4(1.0f), offset), Vec3(s, s, 1));
}

const UiCanvas* UiCanvas::of(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (const UiCanvas* canvas = o->getComponent<UiCanvas>()) return canvas;
    return nullptr;
}

}  // namespace fw
