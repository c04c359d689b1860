#pragma once
// The menu scene's component. For now only what every immediate-mode screen of the game shares: the
// outlined label and the class-wide alignment and colour that each label takes and then resets, and
// the hand-over to the next level after a win.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/gui/GuiStyle.hpp"

#include <optional>
#include <string_view>

namespace fw {
class Engine;
class Gui;
}  // namespace fw

class MainMenu : public fw::Component {
public:
    static inline float sizeFactor = 1;  // multiplier of every font size; stays 1
    static inline fw::TextAnchor default_anchor = fw::TextAnchor::MiddleCenter;  // of the next label
    static inline fw::Color default_color{1, 1, 1, 1};                           // of the next label
    static inline std::optional<fw::GuiStyle> textstyle;                         // made by the first label

    // The font's own size: a label of size 80 on an 800-pixel-wide screen is drawn at it.
    static constexpr float textstyleFontSize = 80;

    // Draws `text` in (x, y, w, h) as white-on-black outlined text of relative size `fs` (80 = the
    // font's own size on an 800-pixel-wide screen), in `default_anchor` and `default_color`, then
    // puts both back to middle-centre and opaque white. A negative height extends the box upwards.
    static void showLabel(fw::Gui& gui, float screenWidth, float x, float y, float w, float h, float fs,
                          std::string_view text);

    // After a won level that is not the last of its world: the next position of the same world. Its
    // scene loads when the world's stars open it; otherwise the menu opens on the level grid.
    static void loadNextLevel(fw::Engine& engine);
};
