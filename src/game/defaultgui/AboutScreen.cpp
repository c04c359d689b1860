/*
 * Swaps the locale keys in a layout screen's texts for translated text once at start, and loads
 * the return scene when "back" is clicked.
 */
#include "game/defaultgui/AboutScreen.hpp"

#include "engine/core/Engine.hpp"
#include "game/defaultgui/DefaultGUI.hpp"
#include "game/services/LocaleManager.hpp"

void AboutScreen::CustomStart() {
    DefaultGUI* screen = getComponent<DefaultGUI>();
    if (!screen) return;
    for (GUIObject& element : screen->scene_objects) {
        // The credits come from their own call, and an empty text is not looked up as a key.
        if (element.text == "Credits")
            element.text = LocaleManager::GetLocalesCredits();
        else if (!element.text.empty())
            element.text = LocaleManager::getLiteral(element.text);
        for (GUIObjectData& item : element.array_data)
            if (!item.text.empty()) item.text = LocaleManager::getLiteral(item.text);
    }
}

void AboutScreen::OnClickListener(const std::string& gameobj, const std::string& element, int index) {
    MenuController::OnClickListener(gameobj, element, index);
    // With a negative build index nothing is loaded and the click is just logged.
    if (element == "back" && engine().buildIndexOf(back_scene) >= 0) engine().loadScene(back_scene);
}
