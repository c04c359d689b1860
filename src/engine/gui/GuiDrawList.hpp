#pragma once
// What one GUI pass drew, in drawing order (later items over earlier ones). The GL backend draws it;
// the headless twin keeps it for tests and `ferrowick sim --gui`. Rectangles are in screen pixels:
// `rect` is the item's box under the GUI transform (its bounding box when the transform rotates),
// `local` the box as the caller gave it, before `matrix`.

#include "engine/core/Json.hpp"
#include "engine/core/Math.hpp"
#include "engine/gui/GuiStyle.hpp"
#include "engine/gui/Rect.hpp"
#include "engine/text/TextEngine.hpp"

#include <string>
#include <vector>

namespace fw {

class Component;
class Texture;

enum class GuiItemKind { Box, Button, Label, Texture, Fill, Window, ScrollBar };

struct GuiDrawItem {
    GuiItemKind kind = GuiItemKind::Box;
    Rect rect;   // screen pixels
    Rect local;  // GUI units, before `matrix`
    Mat4 matrix{1.0f};
    // The picture shown (the content picture, or else the style's background) by resource name.
    std::string texture;
    // The style's background when a content picture is drawn over it as well.
    std::string background;
    // The pictures themselves, for drawing: valid until the end of the frame that recorded them
    // (their owners keep them through the GUI pass and its drawing); null where the names are empty.
    const Texture* picture = nullptr;
    const Texture* backgroundPicture = nullptr;
    Rect imageRect;       // where `texture` goes, GUI units (fitted or cropped)
    Vec4 uv{0, 0, 1, 1};  // the part of `texture` shown: u0, v0, u1, v1
    std::string text;
    std::string font;
    Color color;            // the final tint: GUI colour times the style's text colour for text
    Color imageColor;       // the final tint of `texture`: the GUI colour (and the background
                            // colour when `texture` is the style's background)
    Color backgroundColor;  // the final tint of `background`
    TextAnchor alignment = TextAnchor::UpperLeft;
    float fontSize = 0;   // as drawn, GUI units; `scale` times this is the size on screen
    float fontScale = 1;  // the drawn size over the styled one: below 1 when made smaller to fit
    float scale = 1;      // the GUI transform's scale (square root of its area factor)
    bool wordWrap = false;
    float outline = 0;
    Rect contentRect;  // the box less the style's padding, GUI units
    Rect textRect;     // where the laid-out text block sits, GUI units (the content box
                       // when no text engine measures it)
    // Where the text's ink falls, GUI units (zero-sized when nothing is drawn or nothing measures
    // it), and its lines as laid out: the bytes of `text` on each (the spaces it broke at
    // included) and each line's ink.
    Rect inkRect;
    struct TextLine {
        std::size_t begin = 0, end = 0;
        Rect ink;
    };
    std::vector<TextLine> lines;
    bool clipped = false;  // inside a scroll view: only `clip` of it is visible
    Rect clip;             // screen pixels
    int depth = 0;         // the GUI depth of the component that drew it
    // The component that drew it (null for what the GUI draws itself): tells one screen's parts
    // from another's when they share a depth. Valid while that component lives; not in the JSON.
    const Component* owner = nullptr;
    bool enabled = true;   // drawn while the GUI was enabled
    std::string language;  // the GUI's language when it was drawn (picks CJK faces, line breaks)

    // The style the text engine lays `text` out in: wrapped to the content box when `wordWrap`.
    TextStyle textStyle() const;
    // The part of `rect` that can be seen (all of it outside a scroll view).
    Rect visibleRect() const { return clipped ? rect.intersection(clip) : rect.normalized(); }
};

struct GuiDrawList {
    int screenWidth = 0, screenHeight = 0;
    std::vector<GuiDrawItem> items;

    void clear() { items.clear(); }
    // One JSON object: {"screen": [w, h], "items": [...]}, an item with its "kind" ("box", "button",
    // "label", "texture", "fill", "window", "scrollbar"), "rect" ([x, y, w, h] screen pixels) and
    // "depth"; with a picture "texture", "image_rect", "image_color" (and "background"); with text
    // "text", "color", "alignment", "font_size" (screen pixels, as drawn), "text_rect" (where the
    // laid-out block lies), "ink_rect" (where its ink falls), "lines" (each line's "bytes" of
    // "text", [begin, end), and its "ink_rect"), "font_scale" when drawn smaller than styled to fit, and
    // "font"; a fill's "color"; inside a scroll view its "clip"; "enabled": false when drawn disabled.
    Json toJson() const;
};

const char* guiItemKindName(GuiItemKind kind);

}  // namespace fw
