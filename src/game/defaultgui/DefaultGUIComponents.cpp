/*
 * Turns scene-file JSON into layout elements and skins, and registers the components that use
 * them. Each type has a table from field name to reader; readMembers walks the JSON object's keys
 * and lets the matching reader write into the target. Most readers come from `as`, which passes
 * the value to the field type's own codec, so nested types such as array items and skin styles are
 * read the same way. A key without a table entry is an error.
 */
#include "game/defaultgui/DefaultGUIComponents.hpp"

#include "engine/gui/GuiComponents.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "game/defaultgui/AboutScreen.hpp"
#include "game/defaultgui/DefaultGUI.hpp"
#include "game/defaultgui/MenuController.hpp"

#include <functional>
#include <map>

namespace {

void readPadding(const fw::Json& v, GUIPadding& out) {
    float f[4];
    fw::readFloats(v, f, 4, "[left, right, top, bottom]");
    out = {static_cast<int>(f[0]), static_cast<int>(f[1]), static_cast<int>(f[2]), static_cast<int>(f[3])};
}

void readType(const fw::Json& v, GUIObjectType& out) {
    static const std::map<std::string, GUIObjectType> names = {
        {"Box", GUIObjectType::Box},
        {"Label", GUIObjectType::Label},
        {"Button", GUIObjectType::Button},
        {"VerticalScrollBox", GUIObjectType::VerticalScrollBox},
        {"Array", GUIObjectType::Array}};
    // The match is exact and case-sensitive. The code after the test relies on fail not returning,
    // since `found` would be the end iterator there.
    const auto found = names.find(v.asString());
    if (found == names.end())
        v.fail("unknown element type '" + v.asString() + "' (Box, Label, Button, VerticalScrollBox, Array)");
    out = found->second;
}

// One signature for all readers, so that codec-backed fields and hand-written lambdas can share a
// table.
template <class T>
using Reader = std::function<void(const fw::Json&, fw::LoadContext&, T&)>;

// Makes a reader from a member pointer. F is deduced from the member and picks the codec, so a
// field of a new type needs a FieldCodec for that type before it can be listed.
template <class T, class F>
Reader<T> as(F T::*field) {
    return [field](const fw::Json& v, fw::LoadContext& c, T& o) { fw::FieldCodec<F>::read(v, c, o.*field); };
}

template <class T>
void readMembers(const fw::Json& v, fw::LoadContext& context, T& out,
                 const std::map<std::string, Reader<T>>& readers, const char* what) {
    // Goes through the keys present in the file, not through the table, so a field left out keeps
    // the value `out` already had. `what` only words the message: a misspelt "widht" in an element
    // reports "unknown element field 'widht'".
    for (const auto& [key, value] : v.asObject()) {
        const auto reader = readers.find(key);
        if (reader == readers.end()) value.fail(std::string("unknown ") + what + " field '" + key + "'");
        reader->second(value, context, out);
    }
}

}  // namespace

namespace fw {

void FieldCodec<GUIObjectData>::read(const Json& v, LoadContext& context, GUIObjectData& out) {
    // Built once, at the first call. The loaded pictures are not listed: the file gives names, and
    // the layout loads the pictures from them.
    static const std::map<std::string, Reader<GUIObjectData>> readers = {
        {"visible", as(&GUIObjectData::visible)}, {"enabled", as(&GUIObjectData::enabled)},
        {"tex", as(&GUIObjectData::tex)},         {"tex_pressed", as(&GUIObjectData::tex_pressed)},
        {"text", as(&GUIObjectData::text)},
    };
    readMembers(v, context, out, readers, "array item");
}

void FieldCodec<GUIObject>::read(const Json& v, LoadContext& context, GUIObject& out) {
    // A new scene-file setting of GUIObject must be added here, or files using it are rejected.
    // Working state, `engine` and `skin` are left out on purpose of the table's rule: the screen
    // sets them at layout.
    static const std::map<std::string, Reader<GUIObject>> readers = {
        {"name", as(&GUIObject::name)},
        {"move_up", as(&GUIObject::move_up)},
        {"move_down", as(&GUIObject::move_down)},
        {"duplicate", as(&GUIObject::duplicate)},
        {"visible", as(&GUIObject::visible)},
        {"enabled", as(&GUIObject::enabled)},
        {"parent", as(&GUIObject::parent)},
        {"tex", as(&GUIObject::tex)},
        {"tex_pressed", as(&GUIObject::tex_pressed)},
        {"offx", as(&GUIObject::offx)},
        {"offy", as(&GUIObject::offy)},
        {"width", as(&GUIObject::width)},
        {"height", as(&GUIObject::height)},
        {"percentWidth", as(&GUIObject::percentWidth)},
        {"percentHeight", as(&GUIObject::percentHeight)},
        {"type", [](const Json& j, LoadContext&, GUIObject& o) { readType(j, o.type); }},
        {"scrollbox_padding",
         [](const Json& j, LoadContext&, GUIObject& o) { readPadding(j, o.scrollbox_padding); }},
        {"scrollbox_height", as(&GUIObject::scrollbox_height)},
        {"scrollbox_parent", as(&GUIObject::scrollbox_parent)},
        {"clickable", as(&GUIObject::clickable)},
        {"anchor", as(&GUIObject::anchor)},
        {"fontSize", as(&GUIObject::fontSize)},
        {"font", as(&GUIObject::font)},
        {"text_anchor", as(&GUIObject::text_anchor)},
        {"text_color", as(&GUIObject::text_color)},
        {"text_shadow", as(&GUIObject::text_shadow)},
        {"text", as(&GUIObject::text)},
        {"text_padding", [](const Json& j, LoadContext&, GUIObject& o) { readPadding(j, o.text_padding); }},
        {"array_num", as(&GUIObject::array_num)},
        {"array_offx", as(&GUIObject::array_offx)},
        {"array_offy", as(&GUIObject::array_offy)},
        {"featured", as(&GUIObject::featured)},
        {"isScrollable", as(&GUIObject::isScrollable)},
        {"isArray", as(&GUIObject::isArray)},
        {"array_cols", as(&GUIObject::array_cols)},
        {"array_data", as(&GUIObject::array_data)},
    };
    readMembers(v, context, out, readers, "element");
    // Checked after all fields are read, so the default of 1 passes when the key is absent. The
    // value divides the item index when an array is drawn, so 0 cannot be allowed.
    if (out.array_cols < 1) v.fail("array_cols must be 1 or more");
}

void FieldCodec<DefaultGUISkinStyle>::read(const Json& v, LoadContext& context, DefaultGUISkinStyle& out) {
    static const std::map<std::string, Reader<DefaultGUISkinStyle>> readers = {
        {"font", as(&DefaultGUISkinStyle::font)},
        {"fontSize", as(&DefaultGUISkinStyle::fontSize)},
        {"background", as(&DefaultGUISkinStyle::background)},
        {"alignment",
         [](const Json& j, LoadContext& c, DefaultGUISkinStyle& o) {
             // Read into a plain value and then assigned, so the optional is set only when the key
             // is present. DefaultGUI::start can then tell "not given" from a given value that
             // equals the default.
             fw::TextAnchor a{};
             FieldCodec<fw::TextAnchor>::read(j, c, a);
             o.alignment = a;
         }},
        {"wordWrap", [](const Json& j, LoadContext&, DefaultGUISkinStyle& o) { o.wordWrap = j.asBool(); }},
        {"textColor",
         [](const Json& j, LoadContext& c, DefaultGUISkinStyle& o) {
             fw::Color color;
             FieldCodec<fw::Color>::read(j, c, color);
             o.textColor = color;
         }},
    };
    readMembers(v, context, out, readers, "skin style");
}

void FieldCodec<DefaultGUISkin>::read(const Json& v, LoadContext& context, DefaultGUISkin& out) {
    static const std::map<std::string, Reader<DefaultGUISkin>> readers = {
        {"box", as(&DefaultGUISkin::box)},
        {"button", as(&DefaultGUISkin::button)},
        {"label", as(&DefaultGUISkin::label)},
        {"window", as(&DefaultGUISkin::window)},
    };
    // Starts from an empty skin, so nothing of an earlier value remains for the kinds this object
    // leaves out.
    out = {};
    readMembers(v, context, out, readers, "skin");
    // Set even for an empty object: "skin": {} still makes the screen build its own skin, with the
    // default styles unchanged.
    out.given = true;
}

}  // namespace fw

void registerDefaultGUIComponents(fw::ComponentRegistry& registry) {
    // The "skin" key fills skin_data, not the `skin` pointer, which start sets from it. The names
    // given here are the ones scene files use, so renaming one breaks the files that have it.
    registry.add<DefaultGUI>("DefaultGUI")
        .field("gui_controller", &DefaultGUI::gui_controller)
        .field("skin", &DefaultGUI::skin_data)
        .field("base_width", &DefaultGUI::base_width)
        .field("scene_objects", &DefaultGUI::scene_objects)
        .field("depth", &DefaultGUI::depth)
        .field("last_height", &DefaultGUI::last_height);
    registry.add<MenuController>("MenuController");
    registry.add<AboutScreen>("AboutScreen");
}
