#pragma once
// Registers the layout screens' components, and reads their element lists from scene files:
//
//   {"type": "DefaultGUI", "gui_controller": {"ref": "about"}, "scene_objects": [
//      {"name": "title", "type": "Label", "anchor": "upper-centre", "offy": 40, "width": 600,
//       "height": 80, "fontSize": 48, "text": "Ferrowick", "text_anchor": "middle-centre"}, ...]}
//
// Element types by name ("Box", "Label", "Button", "VerticalScrollBox", "Array"); insets as
// [left, right, top, bottom]; an unknown field is an error naming it. A "skin" gives the screen's
// control styles: {"button": {"font": "Fonts/sketch", "fontSize": 30, "textColor": [1, 1, 0, 1],
// "alignment": "middle-left", "wordWrap": true, "background": "Buttons/next"}, "label": {...}, "box":
// {...}, "window": {...}}, each kind starting from the GUI's own style.

#include "engine/scene/FieldCodec.hpp"
#include "game/defaultgui/DefaultGUI.hpp"
#include "game/defaultgui/GUIObject.hpp"

namespace fw {
class ComponentRegistry;

template <>
struct FieldCodec<GUIObject> {
    static void read(const Json& v, LoadContext& context, GUIObject& out);
};
template <>
struct FieldCodec<GUIObjectData> {
    static void read(const Json& v, LoadContext& context, GUIObjectData& out);
};
template <>
struct FieldCodec<DefaultGUISkinStyle> {
    static void read(const Json& v, LoadContext& context, DefaultGUISkinStyle& out);
};
template <>
struct FieldCodec<DefaultGUISkin> {
    static void read(const Json& v, LoadContext& context, DefaultGUISkin& out);
};
}  // namespace fw

void registerDefaultGUIComponents(fw::ComponentRegistry& registry);
