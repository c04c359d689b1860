#pragma once
// The about screen's controller: the layout screen on the same object names its texts by locale
// key, and the screen shows them translated; "back" returns to `back_scene`, every click is logged
// as the game's layout screens do.

#include "game/defaultgui/MenuController.hpp"

class AboutScreen : public MenuController {
public:
    std::string back_scene = "intro_level";

    void CustomStart() override;
    void OnClickListener(const std::string& gameobj, const std::string& element, int index) override;
};
