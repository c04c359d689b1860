/*
 * Tints either a picture or a plain fill through `gui.color`, which is why the fill itself is
 * white.
 */
#include "engine/gui/UiPanel.hpp"

#include "engine/gui/Gui.hpp"
#include "engine/render/Texture.hpp"

namespace fw {

void UiPanel::draw(Gui& gui, const Rect& box) {
    gui.color = faded(color);
    if (background.empty()) {
        gui.fill(box, {1, 1, 1, 1});
        return;
    }
    gui.drawTexture(box, picture(background).get());
}

}  // namespace fw
