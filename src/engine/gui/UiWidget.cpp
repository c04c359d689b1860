/*
 * Places a retained widget and draws it: onGUI prepares the GUI's colour and matrix, then hands
 * the layout rectangle to the subclass's draw.
 */
#include "engine/gui/UiWidget.hpp"

#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/gui/UiCanvas.hpp"
#include "engine/render/TextureStore.hpp"

namespace fw {

// A rect at (10, 20) on an object at (100, 50) lands at (110, 70); the object's rotation and scale
// play no part.
Rect UiWidget::layoutRect() const {
    const Vec3 at = gameObject().position();
    return {rect.x + at.x, rect.y + at.y, rect.width, rect.height};
}

Mat4 UiWidget::layoutMatrix() const {
    const UiCanvas* canvas = UiCanvas::of(gameObject());
    if (!canvas) return Mat4(1.0f);
    return canvas->matrix(static_cast<float>(engine().screenWidth()),
                          static_cast<float>(engine().screenHeight()));
}

Rect UiWidget::screenRect() const {
    return transformedBounds(layoutMatrix(), layoutRect());
}

void UiWidget::onGUI() {
    Gui* gui = engine().gui();
    if (!gui) return;
    gui->color = faded({1, 1, 1, 1});
    const Mat4 saved = gui->matrix;
    // Replaces the current matrix, and must be put back or later drawing would inherit this
    // canvas's mapping.
    gui->matrix = layoutMatrix();
    draw(*gui, layoutRect());
    gui->matrix = saved;
}

std::shared_ptr<const Texture> UiWidget::picture(const std::string& name) const {
    TextureStore* store = engine().textures();
    if (!store || name.empty()) return nullptr;
    return store->load(name);
}

}  // namespace fw
