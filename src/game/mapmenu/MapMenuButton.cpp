/*
 * Hooks the click of the object's button to loading the chosen scene, and on the map sends both
 * the Escape key and a drawn corner button to the menu scene.
 */
#include "game/mapmenu/MapMenuButton.hpp"

#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/gui/UiButton.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureStore.hpp"
#include "game/progress/LevelSelection.hpp"

void MapMenuButton::awake() {
    if (auto* button = getComponent<fw::UiButton>())
        button->addClickHandler([this] { engine().loadScene(scene); });
}

void MapBack::update() {
    if (engine().input().keyUp("escape")) engine().loadScene(LevelSelection::menuScene);
}

void MapBack::onGUI() {
    fw::Gui* gui = engine().gui();
    fw::TextureStore* textures = engine().textures();
    if (!gui || !textures) return;
    const float h = static_cast<float>(engine().screenHeight());
    // On a screen 720 pixels high the button is 72 pixels square with a 10.8 pixel margin, so its
    // top lies at 637.2.
    const float b = 0.1f * h, bm = 0.015f * h;  // the menu's own back button
    const auto picture = textures->load("Buttons/back");
    fw::GuiStyle plain;
    if (gui->button({bm, h - bm - b, b, b}, picture.get(), &plain))
        engine().loadScene(LevelSelection::menuScene);
}
