/*
 * Fixes the picture's rectangle once at start, then requests the menu scene; each GUI pass draws
 * from that stored rectangle, so a later change of screen size does not move it.
 */
#include "game/startup/GPlayDownloader.hpp"

#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureStore.hpp"
#include "game/progress/LevelSelection.hpp"

void GPlayDownloader::start() {
    fw::Engine& e = engine();
    if (e.textures()) picture_ = e.textures()->load(pantalla_texture);
    const auto W = static_cast<float>(e.screenWidth()), H = static_cast<float>(e.screenHeight());
    // The width test also keeps a zero out of the division.
    const float ratio = picture_ && picture_->width() > 0
                            ? static_cast<float>(picture_->height()) / picture_->width()
                            : 0.5625f;
    // Centred vertically: a 1024x768 screen at ratio 0.5625 gives height 576 and y 96; a picture
    // taller than the screen gets a negative y.
    screen_rect = {0, (H - W * ratio) * 0.5f, W, W * ratio};
    e.loadScene(LevelSelection::menuScene);
}

void GPlayDownloader::onGUI() {
    fw::Gui* gui = engine().gui();
    if (gui) gui->drawTexture(screen_rect, picture_.get());
    if (android && (engine().input().keyDown("escape") || engine().input().keyHeld("escape")))
        engine().quit();
}
