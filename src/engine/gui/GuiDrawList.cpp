/*
 * Turns recorded GUI items into the two forms other code needs: a TextStyle for laying out an
 * item's text, and a JSON description of the whole list. The JSON keeps the drawing order and
 * brings rectangles held in GUI units to screen pixels through the item's matrix. Optional members
 * are written only where they say something, so a missing key means empty, unclipped, enabled or
 * drawn at full size.
 */
#include "engine/gui/GuiDrawList.hpp"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {

// Pixels to a thousandth: enough for any test, and stable in text.
Json number(float value) {
    // Widens to double before rounding, so that the result is not squeezed back into a float:
    // 12.34567 becomes 12.346.
    return Json::number(std::round(static_cast<double>(value) * 1000.0) / 1000.0);
}

Json rectJson(const Rect& r) {
    return Json::array({number(r.x), number(r.y), number(r.width), number(r.height)});
}

Json colorJson(const Color& c) {
    return Json::array({number(c.r), number(c.g), number(c.b), number(c.a)});
}

}  // namespace

// Builds the style from the item alone, so that whoever lays out the text later gets the same
// lines as long as the item is unchanged. The size is the one in GUI units; the matrix scales the
// result afterwards.
TextStyle GuiDrawItem::textStyle() const {
    TextStyle style;
    style.font = font;
    style.size = fontSize;
    // The cast needs anchorColumn and TextAlign to number left, centre and right alike. The row of
    // the anchor plays no part in the layout.
    style.align = static_cast<TextAlign>(anchorColumn(alignment));  // Left, Center, Right
    // A width of 0 stands for no wrapping, so a box whose padding leaves no room is raised to 1
    // pixel; otherwise its text would run on in one line.
    style.wrapWidth = wordWrap ? std::max(1.0f, contentRect.normalized().width) : 0;
    style.outline = outline;
    style.language = language;
    return style;
}

const char* guiItemKindName(GuiItemKind kind) {
    switch (kind) {
        case GuiItemKind::Box:
            return "box";
        case GuiItemKind::Button:
            return "button";
        case GuiItemKind::Label:
            return "label";
        case GuiItemKind::Texture:
            return "texture";
        case GuiItemKind::Fill:
            return "fill";
        case GuiItemKind::Window:
            return "window";
        case GuiItemKind::ScrollBar:
            return "scrollbar";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// These names are also what scene files are read with (FieldCodec<TextAnchor>), so a changed
// spelling changes the input format as well as the JSON.
const char* textAnchorName(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
            return "upper-left";
        case TextAnchor::UpperCenter:
            return "upper-centre";
        case TextAnchor::UpperRight:
            return "upper-right";
        case TextAnchor::MiddleLeft:
            return "middle-left";
        case TextAnchor::MiddleCenter:
            return "middle-centre";
        case TextAnchor::MiddleRight:
            return "middle-right";
        case TextAnchor::LowerLeft:
            return "lower-left";
        case TextAnchor::LowerCenter:
            return "lower-centre";
        case TextAnchor::LowerRight:
            return "lower-right";
    }
    return "?";
}

Json GuiDrawList::toJson() const {
    Json list = Json::array();
    for (const GuiDrawItem& item : items) {
        std::vector<Json::Member> members{{"kind", Json::string(guiItemKindName(item.kind))},
                                          {"rect", rectJson(item.rect)},
                                          {"depth", Json::number(item.depth)}};
        // A fill keeps its colour in imageColor, the same member that tints pictures.
        if (item.kind == GuiItemKind::Fill) members.push_back({"color", colorJson(item.imageColor)});
        // The name decides, not the picture pointer. It may be the style's background when there
        // is no content picture.
        if (!item.texture.empty()) {
            members.push_back({"texture", Json::string(item.texture)});
            // imageRect is in GUI units while `rect` and `clip` are already in screen pixels, so
            // only the former goes through the matrix; under a rotation the result is the bounding
            // box.
            members.push_back({"image_rect", rectJson(transformedBounds(item.matrix, item.imageRect))});
            members.push_back({"image_color", colorJson(item.imageColor)});
        }
        if (!item.background.empty()) members.push_back({"background", Json::string(item.background)});
        if (!item.text.empty()) {
            members.push_back({"text", Json::string(item.text)});
            members.push_back({"color", colorJson(item.color)});
            members.push_back({"alignment", Json::string(textAnchorName(item.alignment))});
            // The size on screen: 16 units under a transform that scales by 1.5 give 24.
            members.push_back({"font_size", number(item.fontSize * item.scale)});
            members.push_back({"text_rect", rectJson(transformedBounds(item.matrix, item.textRect))});
            members.push_back({"ink_rect", rectJson(transformedBounds(item.matrix, item.inkRect))});
            // One entry for each laid-out line; without a text engine to measure it the array is
            // there but empty.
            Json lines = Json::array();
            for (const GuiDrawItem::TextLine& line : item.lines)
                lines.push(
                    Json::object({{"bytes", Json::array({Json::number(static_cast<double>(line.begin)),
                                                         Json::number(static_cast<double>(line.end))})},
                                  {"ink_rect", rectJson(transformedBounds(item.matrix, line.ink))}}));
            members.push_back({"lines", std::move(lines)});
            if (item.fontScale < 1) members.push_back({"font_scale", number(item.fontScale)});
            if (!item.font.empty()) members.push_back({"font", Json::string(item.font)});
        }
        if (item.clipped) members.push_back({"clip", rectJson(item.clip)});
        if (!item.enabled) members.push_back({"enabled", Json::boolean(false)});
        list.push(Json::object(std::move(members)));
    }
    return Json::object({{"screen", Json::array({Json::number(screenWidth), Json::number(screenHeight)})},
                         {"items", std::move(list)}});
}

}  // namespace fw
