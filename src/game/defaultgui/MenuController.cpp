/*
 * Logs clicks: "back" on the object "about" is written as "about!back".
 */
#include "game/defaultgui/MenuController.hpp"

#include "engine/core/Engine.hpp"

void MenuController::OnClickListener(const std::string& gameobj, const std::string& element, int /*index*/) {
    engine().log().info(gameobj + "!" + element);
}
