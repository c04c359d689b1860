#pragma once
// A layout screen: an ordered list of elements laid out once, at the first frame, for the actual
// screen (layout units scale uniformly with the screen width: `base_width` units across), drawn in
// order on every GUI pass, with drag-scrolling and events to its controller.
//
// An element's parent must come earlier in the list; the elements of a scroll box must follow it
// directly (the first one that does not belong to it closes the view).

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/gui/GuiStyle.hpp"
#include "engine/gui/Rect.hpp"
#include "game/defaultgui/GUIObject.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DefaultGUIController;

// A screen's skin as a scene file gives it: for each of the four control kinds, what differs from
// the GUI's own style for it (a picture by name, loaded at the screen's first frame).
struct DefaultGUISkinStyle {
    std::string font;
    float fontSize = 0;
    std::optional<fw::TextAnchor> alignment;
    std::optional<bool> wordWrap;
    std::optional<fw::Color> textColor;
    std::string background;
};
struct DefaultGUISkin {
    bool given = false;
    DefaultGUISkinStyle box, button, label, window;
};

class DefaultGUI : public fw::Component {
public:
    fw::Ref<DefaultGUIController> gui_controller;
    const fw::GuiSkin* skin = nullptr;  // set by code, or made at start from `skin_data`
    DefaultGUISkin skin_data;           // the scene file's "skin"
    int base_width = 960;               // layout units across the screen
    std::vector<GUIObject> scene_objects;
    int depth = 0;
    int last_height = 0;  // pixels kept free at the bottom of the screen

    // Shared by every screen: the layout of the last one laid out.
    static inline float screen_height = 0;       // pixels
    static inline float xp = 1, yp = 1;          // pixels per layout unit
    static inline float finalw = 0, finalh = 0;  // layout units
    static inline fw::Rect full_screen;

    void Recalculate();
    GUIObject* FindElement(std::string_view elem);
    fw::Rect findRectGUIObjectByName(std::string_view name);

    static float getCenteredCoord(float origin, float parent_w, float w, float offset) {
        return origin + parent_w * 0.5f - w * 0.5f + offset;
    }
    static float getLeftCoord(float origin, float offset) { return origin + offset; }
    static float getRightCoord(float origin, float w, float offset) { return origin - w - offset; }
    // "1234567.25" -> "1,234,567.25".
    static std::string formatNumber(std::string_view num);

    void start() override;
    void update() override;
    void onGUI() override;

private:
    fw::GuiSkin ownSkin_;  // the scene file's skin, made at start
};
