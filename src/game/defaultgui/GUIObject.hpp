#pragma once
// One element of a layout screen: where it sits in its parent (an anchor and offsets in layout
// units of a design width, 960 by default), its kind, texts, pictures and font, and the working
// state of its animations (move, grow, fade, the "featured" pulse) and of drag-scrolling.
//
// Offsets push inward from the edge the anchor names: a lower-right element with offsets (10, 10)
// sits 10 units inside the parent's bottom-right corner. Animations run on real time, except the
// pulse (game time) and the scroll inertia (frame time).

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/gui/GuiStyle.hpp"
#include "engine/gui/Rect.hpp"
#include "game/defaultgui/GUIObjectData.hpp"
#include "game/defaultgui/GUIObjectType.hpp"

#include <memory>
#include <string>
#include <vector>

namespace fw {
class Engine;
class Gui;
class Texture;
}  // namespace fw

class DefaultGUIController;

struct GUIPadding {
    int left = 0, right = 0, top = 0, bottom = 0;
};

class GUIObject {
public:
    // --- set in the scene file ---
    std::string name;
    int move_up = 0;         // read by nothing
    int move_down = 0;       // read by nothing
    bool duplicate = false;  // read by nothing
    bool visible = true;
    bool enabled = true;
    std::string parent;       // element whose rectangle holds this one; "" = the usable screen
    std::string tex;          // picture name of the normal background
    std::string tex_pressed;  // pressed background, and the alternate picture of setTexture(2)
    int offx = 0, offy = 0;
    int width = 0, height = 0;  // replaced by the picture's size when `tex` is set
    float percentWidth = 1, percentHeight = 1;
    GUIObjectType type = GUIObjectType::Box;
    GUIPadding scrollbox_padding;
    int scrollbox_height = 0;
    std::string scrollbox_parent;
    bool clickable = false;
    fw::TextAnchor anchor = fw::TextAnchor::UpperLeft;
    int fontSize = 0;
    std::string font;
    fw::TextAnchor text_anchor = fw::TextAnchor::UpperLeft;
    const fw::GuiSkin* skin = nullptr;  // the screen's, set before the layout; none: the GUI's own
    fw::Color text_color{1, 1, 1, 1};
    bool text_shadow = false;
    std::string text;
    GUIPadding text_padding;
    int array_num = 0;
    int array_offx = 0, array_offy = 0;
    bool featured = false;
    bool isScrollable = false;
    bool isArray = false;
    int array_cols = 1;
    std::vector<GUIObjectData> array_data;

    // --- working state ---
    fw::Vec2 scrollPositionY{0, 0};
    fw::GuiStyle style;
    fw::Ref<DefaultGUIController> gui_controller;
    std::string game_object_name;
    fw::Rect rect;         // pixels
    fw::Rect scroll_rect;  // pixels
    bool scrolling = false;
    float scrollStart = 0;
    float scroll_speed = 0;  // pixels per second
    int current_tex = 1;
    float scale = 1, scale_final = 1;
    bool growing = false;
    float grow_time_start = 0, grow_time_total = 0;
    bool moving = true;
    float move_start_x = 0, move_start_y = 0, move_dest_x = 0, move_dest_y = 0;
    float move_time_total = 0, move_time_start = 0;
    float alpha = 1;
    bool fading = false;
    float fade_time_start = 0, fade_time_total = 0, fade_delay = 0;
    bool draw_in_color = false;
    fw::Color col{1, 1, 1, 1};

    // The pictures named by `tex` and `tex_pressed` (loaded when the screen is laid out).
    std::shared_ptr<const fw::Texture> texture, texture_pressed;

    void moveTo(float dx, float dy, float time);
    void Grow(float dest_scale, float time);
    void Fade(float time) { Fade(time, 0); }
    void Fade(float time, float delay);
    void setPosition(float screen_x, float screen_y);
    void setRectHeight(float h);
    void setRectHeightBottom(float h);
    fw::Rect getRect() const { return rect; }
    void setTexture(int n);
    void setTexture(std::shared_ptr<const fw::Texture> t);
    void setColor(fw::Color c);
    void setTextColor(fw::Color c);
    void setFontSize(int s);
    void setGUIController(const std::string& go_name, DefaultGUIController* cont);
    // A new element with the same scene-file settings (up to `isScrollable`) and fresh working state.
    GUIObject clone() const;

    // Lays the element out in `parent_rect` (pixels), with the screen's layout scale.
    void recalculate(const fw::Rect& parent_rect);
    // Drag-scrolling and presses, once a frame.
    void customUpdate();
    void draw(fw::Gui& gui);
    void drawColor(fw::Gui& gui);
    using Picture = std::shared_ptr<const fw::Texture>;
    void actualDraw(fw::Gui& gui, const std::string& shownText, int index, const Picture& background,
                    const Picture& pressed);

    // The engine whose clocks and input the element reads; set by its screen's layout.
    fw::Engine* engine = nullptr;

private:
    float realNow() const;
};
