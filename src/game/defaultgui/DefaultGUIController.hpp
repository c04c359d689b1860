#pragma once
// The receiver of a layout screen's events, by element name: "awake" at each layout, a pressed
// button (with its array item), a press on a clickable element. Screens' controllers derive from it.

#include "engine/core/Component.hpp"

#include <string>

class GUIObject;

class DefaultGUIController : public fw::Component {
public:
    virtual void CustomStart() {}
    virtual void CustomUpdate() {}
    virtual void OnClickListener(const std::string& /*gameobj*/, const std::string& /*element*/,
                                 int /*index*/) {}
    virtual void OnAuxClickListener(const std::string& /*gameobj*/, const std::string& /*element*/) {}

    // The element `element` of the layout screen on the object named `gameobj`, or nullptr.
    GUIObject* findGUIObject(const std::string& gameobj, const std::string& element) const;

    void start() override { CustomStart(); }
    void update() override { CustomUpdate(); }
};
