/*
 * Sizes an arrow from the screen width, projects a world point through the main camera to find its
 * resting place, and draws it there with a cosine bob. prepareFlecha has to run before the first
 * passFlecha, because placing uses the size it sets and the first pass does not call it. Later
 * passes lay the arrow out again only when the screen size changes. passFlecha does not check the
 * delay itself; flechaDue answers that for the caller.
 */
#include "game/level/TutorialFlecha.hpp"

#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureStore.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/services/LocaleManager.hpp"

#include <cmath>

void TutorialFlecha::prepareFlecha(fw::Engine& engine) {
    if (!flecha_tex && engine.textures()) flecha_tex = engine.textures()->load("Textures/flecha");
    const float W = static_cast<float>(engine.screenWidth());
    flecha_rect.width = 0.12f * W;
    flecha_rect.height = flecha_tex && flecha_tex->width() > 0
                             ? flecha_rect.width * static_cast<float>(flecha_tex->height()) /
                                   static_cast<float>(flecha_tex->width())
                             : flecha_rect.width;
}

void TutorialFlecha::placeFlecha(fw::Engine& engine, fw::Vec3 world, float k) {
    fw::GameObject* cameraObject = engine.find("Main Camera");
    fw::Camera* camera = cameraObject ? cameraObject->getComponent<fw::Camera>() : nullptr;
    // Returning here leaves placedWidth and placedHeight as they were, so passFlecha still sees a
    // size mismatch and tries again on its next pass.
    if (!camera) return;
    // The camera gives y from the top, so the design's H - sy is that y itself.
    const fw::Vec3 s = camera->worldToScreen(world, engine.screenWidth(), engine.screenHeight());
    flecha_rect.x = s.x - 0.5f * flecha_rect.width;
    // With k 1.2, a height of 100 and s.y 500 the top rests at 380, so the arrow ends 20 pixels
    // above the point.
    flecha_rect_y = s.y - k * flecha_rect.height;
    flecha_rect.y = flecha_rect_y;
    placedWidth = engine.screenWidth();
    placedHeight = engine.screenHeight();
}

void TutorialFlecha::passFlecha(fw::Engine& engine, fw::Vec3 world, float k, std::string_view textKey) {
    if (!started) {
        started = true;
        placeFlecha(engine, world, k);
        WorldUpdater::createTutorialText(engine, LocaleManager::getLiteral(textKey));
    } else if (engine.screenWidth() != placedWidth || engine.screenHeight() != placedHeight) {
        // The window was resized: the arrow keeps its size and its piece on the new screen.
        prepareFlecha(engine);
        placeFlecha(engine, world, k);
    }
    drawFlecha(engine);
}

void TutorialFlecha::drawFlecha(fw::Engine& engine) {
    fw::Gui* gui = engine.gui();
    if (!gui) return;
    const float H = static_cast<float>(engine.screenHeight());
    const float t = static_cast<float>(engine.time().time());
    // Offset from the stored resting top, not from the last drawn y, so the bob does not add up
    // into a drift.
    flecha_rect.y = flecha_rect_y + 0.01f * H * std::cos(10 * t);
    gui->drawTexture(flecha_rect, flecha_tex.get());
}

bool TutorialFlecha::flechaDue(const fw::Engine& engine) const {
    return static_cast<float>(engine.time().time()) - start_time > delayFlecha;
}
