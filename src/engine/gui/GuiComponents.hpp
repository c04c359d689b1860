#pragma once
// Registers the retained widgets (UiPanel, UiImage, UiText, UiButton, UiDropdown, UiFocus) and the
// tween player for scene files, with the codecs of GUI field types.
//
//   {"type": "UiButton", "rect": [20, 20, 200, 60], "background": "Buttons/back", "text": "BACK"}
//
// Rectangles are [x, y, width, height] in pixels; alignments are the anchor names ("upper-left" ...
// "lower-right", "middle-centre").

#include "engine/gui/GuiStyle.hpp"
#include "engine/gui/Rect.hpp"
#include "engine/scene/FieldCodec.hpp"

namespace fw {

class ComponentRegistry;

void registerGuiComponents(ComponentRegistry& registry);

template <>
struct FieldCodec<Rect> {
    static void read(const Json& v, LoadContext&, Rect& out) {
        float f[4];
        readFloats(v, f, 4, "[x, y, width, height]");
        out = {f[0], f[1], f[2], f[3]};
    }
};

template <>
struct FieldCodec<TextAnchor> {
    static void read(const Json& v, LoadContext&, TextAnchor& out);
};

}  // namespace fw
