/*
 * Shows one arrow for a limited stretch of game time. start() sizes it and turns the anchor and
 * screen fractions into a rectangle; onGUI() then starts the clock, waits out the delay, fixes the
 * resting place and opens the text, bobs the arrow and finally clears showing_flecha. placeOver()
 * relies on the size from start() to centre the arrow on a target.
 */
#include "game/level/TutorialFlechaAlerta.hpp"

#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureStore.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/services/LocaleManager.hpp"

#include <cmath>

void TutorialFlechaAlerta::start() {
    started = showing_flecha = false;
    if (!flecha_tex && engine().textures()) flecha_tex = engine().textures()->load(flecha_tex_name);
    const float W = static_cast<float>(engine().screenWidth()),
                H = static_cast<float>(engine().screenHeight());
    flecha_w = 0.12f * W;
    flecha_h = flecha_tex && flecha_tex->width() > 0 ? flecha_w * static_cast<float>(flecha_tex->height()) /
                                                           static_cast<float>(flecha_tex->width())
                                                     : flecha_w;
    // On a 1000 by 500 screen, fractions of 0.5, anchor 4 and a square 120 pixel arrow give x =
    // 500 - 60 = 440 and y = 250 - 60 = 190.
    float x = position_x * W, y = position_y * H;
    switch (flecha_anchor) {
        case 1:
        case 4:
        case 7:
            x -= flecha_w / 2;
            break;
        case 2:
        case 5:
        case 8:
            x -= flecha_w;
            break;
        default:
            break;
    }
    switch (flecha_anchor) {
        case 3:
        case 4:
        case 5:
            y -= flecha_h / 2;
            break;
        case 6:
        case 7:
        case 8:
            y -= flecha_h;
            break;
        default:
            break;
    }
    flecha_rect = {x, y, 0.12f * W, flecha_h};
    showing_flecha = true;
}

void TutorialFlechaAlerta::placeOver(const fw::GameObject& object) {
    const fw::GameObject* eye = engine().find("Main Camera");
    const fw::Camera* camera = eye ? eye->getComponent<fw::Camera>() : nullptr;
    // Without a camera the rectangle keeps the anchored place start() gave it.
    if (!camera) return;
    const fw::Vec3 s =
        camera->worldToScreen(object.position(), engine().screenWidth(), engine().screenHeight());
    flecha_rect.x = s.x - 0.5f * flecha_w;
    flecha_rect.y = s.y - kAboveTarget * flecha_h;
}

void TutorialFlechaAlerta::onGUI() {
    // This comes before the clock is set, so a level still waiting at time scale 0 does not use up
    // the delay.
    if (engine().time().timeScale() <= 0 || !showFlecha || !showing_flecha) return;
    const float now = static_cast<float>(engine().time().time());
    if (!started) {
        started = true;
        start_time = now;
    }
    const float e = now - start_time;
    if (e <= static_cast<float>(delayFlecha)) return;
    if (!started2) {
        started2 = true;
        // Has to precede the next line, which takes the resting top for the bob from
        // flecha_rect.y.
        if (const fw::GameObject* over = target.get()) placeOver(*over);
        flecha_rect_y = flecha_rect.y;
        WorldUpdater::createTutorialText(engine(), LocaleManager::getLiteral(alert_text));
    }
    // With a delay of 1 the arrow is drawn while e is above 1 and up to 5; after that the cleared
    // flag ends later passes at the first test.
    if (e > static_cast<float>(delayFlecha) + kShowSeconds) {
        showing_flecha = false;
        return;
    }
    fw::Gui* gui = engine().gui();
    if (!gui) return;
    flecha_rect.y = flecha_rect_y + 0.01f * static_cast<float>(engine().screenHeight()) * std::cos(10 * now);
    gui->drawTexture(flecha_rect, flecha_tex.get());
}
