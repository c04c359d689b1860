/*
 * Looks the picture up again on every draw, so a new `texture` name shows at the next pass unless
 * setTexture's picture overrides it.
 */
#include "engine/gui/UiImage.hpp"

#include "engine/gui/Gui.hpp"
#include "engine/render/Texture.hpp"

namespace fw {

std::shared_ptr<const Texture> UiImage::shownTexture() const {
    return set_ ? set_ : picture(texture);
}

void UiImage::draw(Gui& gui, const Rect& box) {
    gui.color = faded(color);
    gui.drawTexture(box, shownTexture().get(),
                    preserveAspect ? ScaleMode::ScaleToFit : ScaleMode::StretchToFill);
}

}  // namespace fw
