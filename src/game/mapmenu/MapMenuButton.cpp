/*
 * Requests scene loads: the map on a button click, the menu when Escape is released.
 */
#include "game/mapmenu/MapMenuButton.hpp"

#include "engine/core/Engine.hpp"
#include "engine/gui/UiButton.hpp"
#include "game/progress/LevelSelection.hpp"

void MapMenuButton::awake() {
    // `scene` is read at the click, so later changes count.
    if (auto* button = getComponent<fw::UiButton>())
        button->addClickHandler([this] { engine().loadScene(scene); });
}

void MapBack::update() {
    if (engine().input().keyUp("escape")) engine().loadScene(LevelSelection::menuScene);
}
