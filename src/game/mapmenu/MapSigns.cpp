/*
 * Prints the translated text of each active, non-empty text label flat on the screen, at the
 * projected position of its object, in each GUI pass. Without a GUI or a main camera nothing is
 * drawn.
 */
#include "game/mapmenu/MapSigns.hpp"

#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/TextLabel.hpp"
#include "game/services/LocaleManager.hpp"

void MapSigns::onGUI() {
    fw::Gui* gui = engine().gui();
    const fw::GameObject* cameraObject = engine().find("Main Camera");
    const fw::Camera* camera = cameraObject ? cameraObject->getComponent<fw::Camera>() : nullptr;
    if (!gui || !camera) return;
    const int W = engine().screenWidth(), H = engine().screenHeight();
    fw::GuiStyle style;
    // The size follows the screen width: 22 becomes 33 at 1920 pixels.
    style.fontSize = fontSize * static_cast<float>(W) / 1280;
    style.alignment = fw::TextAnchor::MiddleCenter;
    style.outline = style.fontSize / 10;
    style.textColor = {1, 0.965f, 0.902f, 1};
    const float w = style.fontSize * 8, h = style.fontSize * 1.6f;
    for (const fw::TextLabel* label : engine().findObjectsOfType<fw::TextLabel>()) {
        if (!label->isActiveAndEnabled() || label->text.empty()) continue;
        const fw::Vec3 at = camera->worldToScreen(label->gameObject().position(), W, H);
        // A depth of zero or less is not in front of the camera.
        if (at.z <= 0) continue;
        gui->label({at.x - w / 2, at.y - h / 2, w, h}, LocaleManager::getLiteral(label->text), &style);
    }
}
