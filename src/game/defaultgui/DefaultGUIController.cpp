/*
 * Looks up an element by object name and element name, giving null if the object, its DefaultGUI
 * or the element is absent.
 */
#include "game/defaultgui/DefaultGUIController.hpp"

#include "engine/core/Engine.hpp"
#include "game/defaultgui/DefaultGUI.hpp"

GUIObject* DefaultGUIController::findGUIObject(const std::string& gameobj, const std::string& element) const {
    fw::GameObject* object = engine().find(gameobj);
    DefaultGUI* screen = object ? object->getComponent<DefaultGUI>() : nullptr;
    return screen ? screen->FindElement(element) : nullptr;
}
