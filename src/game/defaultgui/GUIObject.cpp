/*
 * Lays out, animates and draws a single screen element and reports presses on it. recalculate
 * turns layout units into a pixel rectangle and a style; after that, customUpdate handles dragging
 * and presses, and draw applies the running animation and passes the result to actualDraw, which
 * issues the GUI calls for the element's type. The animation methods only record start values and
 * a start time, and draw works out the progress. Changes made to the rectangle by code last until
 * the next recalculate.
 */
#include "game/defaultgui/GUIObject.hpp"

#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/render/Texture.hpp"
#include "game/defaultgui/DefaultGUI.hpp"
#include "game/defaultgui/DefaultGUIController.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {

// The matrix that scales by (sx, sy) about `centre`.
fw::Mat4 scaledAbout(fw::Vec2 centre, float sx, float sy) {
    // The product acts from right to left: move the centre to the origin, scale, move back. With
    // centre (100, 50) and scale 2, the point (110, 50) goes to (10, 0), (20, 0) and then (120,
    // 50).
    fw::Mat4 m = glm::translate(fw::Mat4(1.0f), fw::Vec3(centre, 0));
    m = glm::scale(m, fw::Vec3(sx, sy, 1));
    return glm::translate(m, fw::Vec3(-centre, 0));
}

}  // namespace

float GUIObject::realNow() const {
    return engine ? static_cast<float>(engine->time().realtimeSinceStartup()) : 0.0f;
}

void GUIObject::recalculate(const fw::Rect& parent_rect) {
    const float xp = DefaultGUI::xp, yp = DefaultGUI::yp;
    if (texture) {
        // A factor of 0 counts as 1. The size is taken from the picture each time, so repeated
        // layouts don't compound: a 64-pixel-wide picture at 0.5 gives 32 units.
        if (percentWidth == 0) percentWidth = 1;
        if (percentHeight == 0) percentHeight = 1;
        width = static_cast<int>(percentWidth * static_cast<float>(texture->width()));
        height = static_cast<int>(percentHeight * static_cast<float>(texture->height()));
    }
    // A scroll box ignores its parent, anchor and offsets and fills the usable screen inside its
    // padding. With xp 2, a 1920-pixel screen and paddings 10 and 20, it starts at x 20 and is
    // 1860 pixels wide, so `width` becomes 930. scroll_rect is the size of the content, not of the
    // view.
    if (type == GUIObjectType::VerticalScrollBox) {
        const fw::Rect& screen = DefaultGUI::full_screen;
        rect = {xp * scrollbox_padding.left, yp * scrollbox_padding.top,
                screen.width - xp * scrollbox_padding.left - xp * scrollbox_padding.right,
                DefaultGUI::screen_height - yp * scrollbox_padding.top - yp * scrollbox_padding.bottom};
        width = static_cast<int>(rect.width / xp);
        height = static_cast<int>(rect.height / yp);
        scroll_rect = {0, 0, rect.width, yp * scrollbox_height};
    } else {
        const float w = xp * width, h = yp * height, ox = xp * offx, oy = yp * offy;
        const fw::Rect& p = parent_rect;
        // Column 0 is left, 1 centre and 2 right; rows work alike from the top. In a parent 1920
        // wide at x 0, an element with w 200 and ox 20 gets left = 20, 880 or 1700.
        float left = p.x + ox;
        if (fw::anchorColumn(anchor) == 1) left = DefaultGUI::getCenteredCoord(p.x, p.width, w, ox);
        if (fw::anchorColumn(anchor) == 2) left = DefaultGUI::getRightCoord(p.x + p.width, w, ox);
        float top = p.y + oy;
        if (fw::anchorRow(anchor) == 1) top = DefaultGUI::getCenteredCoord(p.y, p.height, h, oy);
        if (fw::anchorRow(anchor) == 2) top = DefaultGUI::getRightCoord(p.y + p.height, h, oy);
        rect = {left, top, w, h};
    }
    style = fw::GuiStyle();
    // The screen's skin gives what the element leaves open: its kind's font, size and picture.
    if (skin) {
        // Types other than Button and Box take the label style. Only font, size and background are
        // used from it; colour, alignment and wrapping come from the element below.
        const fw::GuiStyle& kind = type == GUIObjectType::Button ? skin->button
                                   : type == GUIObjectType::Box  ? skin->box
                                                                 : skin->label;
        style.font = kind.font;
        style.fontSize = kind.fontSize;
        style.background = kind.background;
    }
    // Rounded down to whole pixels: 30 units at xp 1.25 give 37. A size of 0 keeps the skin's.
    if (fontSize > 0) style.fontSize = std::floor(xp * static_cast<float>(fontSize));
    if (!font.empty()) style.font = font;
    style.textColor = text_color;
    if (texture || texture_pressed) style.background = current_tex == 1 ? texture : texture_pressed;
    if (texture_pressed) style.activeBackground = texture_pressed;
    style.alignment = text_anchor;
    style.padding = {std::floor(xp * text_padding.left), std::floor(xp * text_padding.right),
                     std::floor(yp * text_padding.top), std::floor(yp * text_padding.bottom)};
    // Text wraps only on elements without a normal picture.
    style.wordWrap = !texture;
}

void GUIObject::customUpdate() {
    // Until the screen has laid the element out there is no engine, hence no input or clock.
    if (!engine) return;
    const fw::Input& input = engine->input();
    const float screenH = static_cast<float>(engine->screenHeight());
    const fw::Vec2 pointer = input.pointerPosition();
    if (type == GUIObjectType::VerticalScrollBox && isScrollable) {
        // The drag works in the pointer's height above the bottom of the screen.
        const float height = screenH - pointer.y;
        const float dt = static_cast<float>(engine->time().deltaTime());
        if (input.pointerDown() && pointer.x >= rect.x && pointer.x <= rect.xMax() && height >= rect.y &&
            height <= rect.y + rect.height) {
            scrolling = true;
            // Keeps the distance between pointer and scroll position, so the content doesn't jump
            // when grabbed. Pressed at height 300 with position 40, scrollStart is 260; at height
            // 320 the position becomes 60.
            scrollStart = height - scrollPositionY.y;
        }
        if (scrolling && input.pointerHeld()) {
            const float offset = height - scrollStart;
            // The last drag step sets the speed that carries on after release: 20 pixels in 0.02 s
            // give 1000. A frame with no elapsed time keeps the earlier speed and avoids dividing
            // by zero.
            if (dt > 0) scroll_speed = (offset - scrollPositionY.y) / dt;
            scrollPositionY.y = offset;
        } else if (scrolling && !input.pointerHeld()) {
            scrolling = false;
        }
        if (!scrolling) {
            if (std::fabs(scroll_speed) > 0.01f) {
                // The speed falls by a tenth per frame, not per second (100, 90, 81), so the glide
                // is shorter in time at higher frame rates. Below 0.01 it stops.
                scroll_speed *= 0.9f;
                scrollPositionY.y += scroll_speed * dt;
            } else {
                scroll_speed = 0;
            }
        }
    }
    // Fires on the press itself, while a Button reports through gui.button. It uses the pointer's
    // y directly, not the flipped height of the drag, and the rectangle's edges don't count.
    if (clickable && input.pointerDown() && pointer.x > rect.x && pointer.x < rect.xMax() &&
        pointer.y > rect.y && pointer.y < rect.yMax() && gui_controller)
        gui_controller->OnAuxClickListener(game_object_name, name);
}

// Draws the element as a tinted label whatever its type, and puts the GUI's colour back so the
// tint doesn't reach the next element.
void GUIObject::drawColor(fw::Gui& gui) {
    const fw::Color saved = gui.color;
    gui.color = col;
    gui.label(rect, text, &style);
    gui.color = saved;
}

void GUIObject::draw(fw::Gui& gui) {
    if (!visible) return;
    if (draw_in_color) {
        drawColor(gui);
        return;
    }
    gui.enabled = enabled;
    // The transform of a scroll view this element is drawn in stays under the element's own.
    const fw::Mat4 outer = gui.matrix;
    const float now = realNow();
    if (moving) {
        // `moving` starts out true with a total time of 0, so p is 1 and the first draw just
        // clears it, leaving the rectangle alone. A move takes precedence over growth and the
        // pulse.
        const float p = move_time_total > 0 ? (now - move_time_start) / move_time_total : 1.0f;
        if (p >= 1) {
            moving = false;
        } else {
            rect.x = move_start_x + (move_dest_x - move_start_x) * p;
            rect.y = move_start_y + (move_dest_y - move_start_y) * p;
        }
    } else if (growing) {
        const float elapsed = now - grow_time_start;
        // Linear from 1 to scale_final: for a target of 2 over 4 seconds, the scale after 1 second
        // is 1.25.
        scale = grow_time_total > 0 ? (scale_final - 1) * elapsed / grow_time_total + 1 : scale_final;
        if (scale >= scale_final) {
            scale = scale_final;
            growing = false;
        }
        gui.matrix = outer * scaledAbout(rect.center(), scale, scale);
    } else if (featured) {
        // Width and height pulse in opposite directions: 1.05 by 0.95 when c is 1, 0.95 by 1.05
        // when c is -1.
        const float c = std::cos(4 * static_cast<float>(engine ? engine->time().time() : 0.0));
        gui.matrix = outer * scaledAbout(rect.center(), 1 + 0.05f * c, 1 - 0.05f * c);
    }
    float opacity = 1;
    if (fading && now - fade_time_start >= fade_delay) {
        // Once the delay is over, the clock restarts at this draw, so the fade runs its full time
        // from here. Until then the element is drawn opaque.
        if (fade_delay > 0) {
            fade_time_start = now;
            fade_delay = 0;
        }
        // A total time of 0 gives -1, which hides the element at once.
        opacity = fade_time_total > 0 ? 1 - (now - fade_time_start) / fade_time_total : -1.0f;
        alpha = opacity;
        if (opacity < 0) {
            alpha = 0;
            visible = false;
            fading = false;
            // This early return skips the reset at the end, so a growth or pulse transform would
            // otherwise stay on for the next elements.
            gui.matrix = outer;
            return;
        }
    }
    // Written on every such draw, so an opaque element isn't drawn with the alpha of a faded one
    // before it.
    gui.color.a = opacity;
    if (isArray) {
        const float baseX = rect.x, baseY = rect.y;
        const int cols = array_cols > 0 ? array_cols : 1;
        for (std::size_t i = 0; i < array_data.size(); ++i) {
            const GUIObjectData& item = array_data[i];
            // actualDraw works from `rect`, so it is shifted for each item and put back after the
            // loop. With 3 columns, item 4 lands in column 1, row 1. A hidden item keeps its cell
            // empty; the later ones don't move up.
            rect.x = baseX + DefaultGUI::xp * array_offx * static_cast<float>(static_cast<int>(i) % cols);
            rect.y = baseY + DefaultGUI::yp * array_offy * static_cast<float>(static_cast<int>(i) / cols);
            if (!item.visible) continue;
            gui.enabled = item.enabled;
            actualDraw(gui, item.text.empty() ? text : item.text, static_cast<int>(i),
                       item.texture ? item.texture : texture,
                       item.texture_pressed ? item.texture_pressed : texture_pressed);
        }
        rect.x = baseX;
        rect.y = baseY;
    } else {
        actualDraw(gui, text, 0, texture, texture_pressed);
    }
    // Opening a scroll view set the transform its contents are drawn with.
    if (type != GUIObjectType::VerticalScrollBox) gui.matrix = outer;
}

void GUIObject::actualDraw(fw::Gui& gui, const std::string& shownText, int index, const Picture& background,
                           const Picture& pressed) {
    // A copy, so that an item's pictures don't stay in the element's style. When the pictures
    // passed are the element's own, the style's backgrounds stand, including one from the skin.
    fw::GuiStyle drawn = style;
    // An array item's own pictures go in place of the element's.
    if (background != texture || pressed != texture_pressed) {
        drawn.background = current_tex == 1 ? background : pressed;
        if (pressed) drawn.activeBackground = pressed;
    }
    switch (type) {
        case GUIObjectType::Box:
            gui.box(rect, shownText, &drawn);
            break;
        case GUIObjectType::Label:
            // Drawn first so the text covers it, and without the background, which would otherwise
            // appear a second time, shifted.
            if (text_shadow) {
                fw::GuiStyle shadow = drawn;
                shadow.textColor = {0, 0, 0, 1};
                shadow.background.reset();
                const float d = 3 * DefaultGUI::xp;
                gui.label({rect.x + d, rect.y + d, rect.width, rect.height}, shownText, &shadow);
            }
            gui.label(rect, shownText, &drawn);
            break;
        case GUIObjectType::Button:
            // `index` is the array item, or 0 for a single button. The handler runs in the middle
            // of drawing.
            if (gui.button(rect, shownText, &drawn) && gui_controller)
                gui_controller->OnClickListener(game_object_name, name, index);
            break;
        case GUIObjectType::VerticalScrollBox: {
            // A box not marked scrollable still clips its content, but neither a drag nor the wheel
            // moves it: the GUI's own scroll-view handling of both is off for it.
            const bool wasEnabled = gui.enabled;
            if (!isScrollable) gui.enabled = false;
            // The GUI may change the position, so the result is kept for the next pass and for
            // customUpdate. The screen, not this element, closes the view after the contents.
            scrollPositionY = gui.beginScrollView(rect, scrollPositionY, scroll_rect);
            gui.enabled = wasEnabled;
        } break;
        case GUIObjectType::Array:
            // Both offsets grow with k, so the copies run along one line, unlike the grid of an
            // isArray element. With xp 2, array_offx 50 and array_offy 0, they stand at 0, 100 and
            // 200 pixels.
            for (int k = 0; k < array_num; ++k)
                gui.label({rect.x + DefaultGUI::xp * array_offx * k, rect.y + DefaultGUI::yp * array_offy * k,
                           rect.width, rect.height},
                          shownText, &drawn);
            break;
    }
}

// (dx, dy) is the pixel position the centre should reach, and `time` is in seconds. For a 200x100
// element sent to (960, 540), the corner's target is (860, 490).
void GUIObject::moveTo(float dx, float dy, float time) {
    move_start_x = rect.x;
    move_start_y = rect.y;
    move_dest_x = dx - rect.width / 2;
    move_dest_y = dy - rect.height / 2;
    move_time_total = time;
    move_time_start = realNow();
    moving = true;
}

void GUIObject::Grow(float dest_scale, float time) {
    scale = 1;
    scale_final = dest_scale;
    grow_time_total = time;
    grow_time_start = realNow();
    growing = true;
}

// Shows a hidden element again at once; draw hides it when the fade has run out.
void GUIObject::Fade(float time, float delay) {
    visible = true;
    alpha = 1;
    fade_time_total = time;
    fade_delay = delay;
    fade_time_start = realNow();
    fading = true;
}

void GUIObject::setPosition(float screen_x, float screen_y) {
    rect.x = screen_x - rect.width / 2;
    rect.y = screen_y - rect.height / 2;
}

void GUIObject::setRectHeight(float h) {
    rect.height = h;
}

// Keeps the bottom edge in place: y 100 and height 80 set to 30 give y 150.
void GUIObject::setRectHeightBottom(float h) {
    rect.y += rect.height - h;
    rect.height = h;
}

// Every n other than 1 selects texture_pressed.
void GUIObject::setTexture(int n) {
    current_tex = n;
    style.background = n == 1 ? texture : texture_pressed;
}

// Replaces the picture of the current slot as well as the style's, so a new layout keeps it. A
// null picture leaves the slot empty, and the next screen layout loads it by name again.
void GUIObject::setTexture(std::shared_ptr<const fw::Texture> t) {
    if (current_tex == 1)
        texture = t;
    else
        texture_pressed = t;
    style.background = std::move(t);
}

void GUIObject::setColor(fw::Color c) {
    // From here on draw goes through drawColor and skips animations, array items and button
    // clicks.
    col = c;
    draw_in_color = true;
}

void GUIObject::setTextColor(fw::Color c) {
    // Written to both places: the style for the next draw, the setting because recalculate
    // rebuilds the style from it.
    text_color = c;
    style.textColor = c;
}

void GUIObject::setFontSize(int s) {
    fontSize = s;
    style.fontSize = std::floor(DefaultGUI::xp * static_cast<float>(s));
}

void GUIObject::setGUIController(const std::string& go_name, DefaultGUIController* cont) {
    game_object_name = go_name;
    gui_controller = cont;
}

GUIObject GUIObject::clone() const {
    // Copied field by field, so a new setting must be added here too. The array item fields, skin,
    // controller, rectangle and style stay at their defaults, so the copy needs a layout before it
    // is drawn. Pictures are shared, not duplicated.
    GUIObject c;
    c.name = name;
    c.move_up = move_up;
    c.move_down = move_down;
    c.duplicate = duplicate;
    c.visible = visible;
    c.enabled = enabled;
    c.parent = parent;
    c.tex = tex;
    c.tex_pressed = tex_pressed;
    c.texture = texture;
    c.texture_pressed = texture_pressed;
    c.offx = offx;
    c.offy = offy;
    c.width = width;
    c.height = height;
    c.percentWidth = percentWidth;
    c.percentHeight = percentHeight;
    c.type = type;
    c.scrollbox_padding = scrollbox_padding;
    c.scrollbox_height = scrollbox_height;
    c.scrollbox_parent = scrollbox_parent;
    c.clickable = clickable;
    c.anchor = anchor;
    c.fontSize = fontSize;
    c.font = font;
    c.text_anchor = text_anchor;
    c.text_color = text_color;
    c.text_shadow = text_shadow;
    c.text = text;
    c.text_padding = text_padding;
    c.array_num = array_num;
    c.array_offx = array_offx;
    c.array_offy = array_offy;
    c.featured = featured;
    c.isScrollable = isScrollable;
    c.engine = engine;
    return c;
}
