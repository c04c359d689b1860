/*
 * Drives a widget's part in a GUI pass: onGUI sets the tint, works out the box and hands both to
 * the subclass's draw.
 */
#include "engine/gui/UiWidget.hpp"

#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/render/TextureStore.hpp"

namespace fw {

Rect UiWidget::screenRect() const {
    const Vec3 at = gameObject().position();
    // Only the object's position counts; its scale and rotation leave the box unchanged.
    return {rect.x + at.x, rect.y + at.y, rect.width, rect.height};
}

void UiWidget::onGUI() {
    Gui* gui = engine().gui();
    if (!gui) return;
    // Set before every draw, so a colour left by the previous widget does not carry over.
    gui->color = faded({1, 1, 1, 1});
    draw(*gui, screenRect());
}

std::shared_ptr<const Texture> UiWidget::picture(const std::string& name) const {
    TextureStore* store = engine().textures();
    if (!store || name.empty()) return nullptr;
    return store->load(name);
}

}  // namespace fw
