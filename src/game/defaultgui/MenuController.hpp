#pragma once
// The game's layout-screen controller: it writes every click to the log as screen + "!" + element.

#include "game/defaultgui/DefaultGUIController.hpp"

class MenuController : public DefaultGUIController {
public:
    void OnClickListener(const std::string& gameobj, const std::string& element, int index) override;
};
