/*
 * Makes the GUI widgets and the tween player known to the scene loader. For each type it gives the
 * name a scene file uses and ties each JSON key to the member it fills. Keys shared by several
 * widgets are listed once on a base type and taken over with fields<Base>(), so a change to a base
 * reaches each type that takes its fields. Alignment values are read by the codec here, which uses
 * textAnchorName in reverse.
 */
#include "engine/gui/GuiComponents.hpp"

#include "engine/gui/UiButton.hpp"
#include "engine/gui/UiCanvas.hpp"
#include "engine/gui/UiDropdown.hpp"
#include "engine/gui/UiFocus.hpp"
#include "engine/gui/UiImage.hpp"
#include "engine/gui/UiPanel.hpp"
#include "engine/gui/UiText.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/tween/TweenPlayer.hpp"

namespace fw {

// Tries each anchor in turn and compares its name, so reading accepts exactly the spellings that
// the draw list's JSON writes: "middle-centre" matches, "middle-center" does not. On no match
// `out` keeps its value.
void FieldCodec<TextAnchor>::read(const Json& v, LoadContext&, TextAnchor& out) {
    const std::string& name = v.asString();
    // Relies on the anchors being numbered from 0 without gaps and on LowerRight being the last;
    // an anchor added after it would never be tried.
    for (int i = 0; i <= static_cast<int>(TextAnchor::LowerRight); ++i) {
        if (name == textAnchorName(static_cast<TextAnchor>(i))) {
            out = static_cast<TextAnchor>(i);
            return;
        }
    }
    // The names are spelled out by hand here, so they have to be kept in step with textAnchorName.
    v.fail("unknown alignment '" + name +
           "' (upper-left, upper-centre, upper-right, middle-left, middle-centre, " +
           "middle-right, lower-left, lower-centre, lower-right)");
}

// The strings are the scene file format: renaming a member is harmless, but renaming a key breaks
// the scenes that use it.
void registerGuiComponents(ComponentRegistry& registry) {
    registry.add<UiWidget>("UiWidget").field("rect", &UiWidget::rect).field("color", &UiWidget::color);
    // Takes over the rect and color of UiWidget; UiButton and UiDropdown build on this type in
    // turn.
    registry.add<UiSelectable>("UiSelectable")
        .fields<UiWidget>()
        .field("interactable", &UiSelectable::interactable)
        .field("focusColor", &UiSelectable::focusColor);
    registry.add<UiPanel>("UiPanel").fields<UiWidget>().field("background", &UiPanel::background);
    registry.add<UiImage>("UiImage")
        .fields<UiWidget>()
        .field("texture", &UiImage::texture)
        .field("preserveAspect", &UiImage::preserveAspect);
    registry.add<UiText>("UiText")
        .fields<UiWidget>()
        .field("text", &UiText::text)
        .field("font", &UiText::font)
        .field("fontSize", &UiText::fontSize)
        .field("alignment", &UiText::alignment)
        .field("wordWrap", &UiText::wordWrap)
        .field("outline", &UiText::outline)
        .field("minFontScale", &UiText::minFontScale);
    registry.add<UiButton>("UiButton")
        .fields<UiSelectable>()
        .field("background", &UiButton::background)
        .field("pressedBackground", &UiButton::pressedBackground)
        .field("text", &UiButton::text)
        .field("font", &UiButton::font)
        .field("fontSize", &UiButton::fontSize)
        .field("textColor", &UiButton::textColor)
        .field("alignment", &UiButton::alignment);
    registry.add<UiDropdown>("UiDropdown")
        .fields<UiSelectable>()
        .field("options", &UiDropdown::options)
        .field("value", &UiDropdown::value)
        .field("background", &UiDropdown::background)
        .field("font", &UiDropdown::font)
        .field("fontSize", &UiDropdown::fontSize)
        .field("textColor", &UiDropdown::textColor)
        .field("listColor", &UiDropdown::listColor)
        .field("captionText", &UiDropdown::captionText)
        .field("arrow", &UiDropdown::arrow);
    // Takes no widget fields, so it has no rect or color of its own here.
    registry.add<UiCanvas>("UiCanvas")
        .field("referenceWidth", &UiCanvas::referenceWidth)
        .field("referenceHeight", &UiCanvas::referenceHeight)
        .field("match", &UiCanvas::match);
    registry.add<UiFocus>("UiFocus").field("firstSelected", &UiFocus::firstSelected);
    registry.add<TweenPlayer>("TweenPlayer");
}

}  // namespace fw
