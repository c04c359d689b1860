#pragma once
// The way onto the map from the menu's settings panel: a click on the button of its object loads
// the map scene. On the map, the device's back key (Escape) or the back button returns to the menu
// scene.

#include "engine/core/Component.hpp"

#include <string>

class MapMenuButton : public fw::Component {
public:
    std::string scene = "map_world0";

    void awake() override;
};

// The map's ways back to the menu: the device's back key, and the back button in the lower-left
// corner where the menu has its own.
class MapBack : public fw::Component {
public:
    void update() override;
    void onGUI() override;
};
