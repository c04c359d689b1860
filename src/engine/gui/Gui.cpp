/*
 * Runs an immediate-mode GUI: a control call made during a pass both answers the pointer and
 * records a draw item. The pass runs from beginGuiPass, through a beginComponentGui and
 * endComponentGui pair around a component's controls, to endGuiPass, which draws the pending modal
 * window and hands over the recording. A press is matched against the regions of the previous
 * pass, since those of the current one are not known yet when it begins. The pressed control is
 * remembered by owner, window and call order, so controls must be called in the same order from
 * press to release. Scroll views stack a clip and a saved matrix that apply to the controls called
 * inside them.
 */
#include "engine/gui/Gui.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Texture.hpp"
#include "engine/text/TextEngine.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fw {

namespace {

constexpr float kScrollBarWidth = 8;  // pixels
constexpr float kWheelStep = 40;      // pixels of scrolling per wheel notch
constexpr float kDragStart = 8;       // pixels a finger moves before a press becomes a drag
constexpr float kDisabledOpacity = 0.5f;

// Drops the resulting w, so `m` has to be affine; a perspective matrix would need a division here.
Vec2 apply(const Mat4& m, Vec2 p) {
    const Vec4 q = m * Vec4(p.x, p.y, 0, 1);
    return {q.x, q.y};
}

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Rect inset(const Rect& r, const GuiPadding& p) {
    const Rect n = r.normalized();
    return {n.x + p.left, n.y + p.top, n.width - p.left - p.right, n.height - p.top - p.bottom};
}

// Where a picture of `w` x `h` goes in `box`, and the part of it shown.
void fit(ScaleMode mode, float w, float h, const Rect& box, Rect& out, Vec4& uv) {
    const Rect b = box.normalized();
    out = b;
    uv = {0, 0, 1, 1};
    // Stretching keeps the whole box and the whole picture. The size checks also keep the two
    // ratios below from dividing by zero.
    if (mode == ScaleMode::StretchToFill || w <= 0 || h <= 0 || b.width <= 0 || b.height <= 0) return;
    const float picture = w / h, space = b.width / b.height;
    if (mode == ScaleMode::ScaleToFit) {
        // A 200 x 100 picture in a 100 x 100 box has ratio 2 against 1: it gets the full width, a
        // height of 50 and a y offset of 25.
        if (picture > space) {
            out.height = b.width / picture;
            out.y = b.y + (b.height - out.height) * 0.5f;
        } else {
            out.width = b.height * picture;
            out.x = b.x + (b.width - out.width) * 0.5f;
        }
    } else if (picture > space) {  // crop the sides
        // The same 200 x 100 picture in a 100 x 100 box shows half its width: u runs from 0.25 to
        // 0.75.
        const float shown = space / picture;
        uv = {(1 - shown) * 0.5f, 0, (1 + shown) * 0.5f, 1};
    } else {  // crop top and bottom
        const float shown = picture / space;
        uv = {0, (1 - shown) * 0.5f, 1, (1 + shown) * 0.5f};
    }
}

}  // namespace

Gui::Gui(Engine& engine, TextEngine* text) : engine_(engine), text_(text) {
    engine_.setGui(this, this);
}

Gui::~Gui() {
    // Another Gui may have been set in the meantime; that one must stay attached.
    if (engine_.gui() == this) engine_.setGui(nullptr, nullptr);
}

void Gui::setDepth(int depth) {
    depth_ = depth;
    // The component keeps the depth too, because beginComponentGui starts from the component's own
    // value; `depth_` alone would be overwritten there.
    if (owner_) owner_->setGuiDepth(depth);
}

// --- the pass ---

void Gui::beginGuiPass() {
    // Layouts of the last pass stay (its drawing used them); those not asked for since go.
    if (text_) text_->collect();
    recording_.clear();
    recording_.screenWidth = engine_.screenWidth();
    recording_.screenHeight = engine_.screenHeight();
    regions_.clear();
    window_.reset();
    const Input& input = engine_.input();
    if (input.pointerDown()) {
        // The topmost control of what the player saw when pressing; a press on nothing is nobody's.
        active_.reset();
        const Vec2 at = input.pointerPosition();
        for (auto it = lastRegions_.rbegin(); it != lastRegions_.rend(); ++it) {
            if (it->contains(at)) {
                active_ = it->id;
                break;
            }
        }
    }
}

// Answers from the last finished pass. Disabled controls leave no region and so do not count,
// while an open modal window makes the answer true everywhere through its blocker.
bool Gui::takesPointer(Vec2 screenPoint) const {
    for (const Region& r : lastRegions_)
        if (r.contains(screenPoint)) return true;
    return false;
}

// Resets the drawing state so that one component's colours, matrix or skin do not leak into the
// next. Restarting the ordinal keeps a component's control ids independent of how many controls
// others draw.
void Gui::beginComponentGui(Component& component) {
    owner_ = &component;
    windowId_ = -1;
    ordinal_ = 0;
    depth_ = component.guiDepth();
    color = {1, 1, 1, 1};
    backgroundColor = {1, 1, 1, 1};
    enabled = true;
    matrix = Mat4(1.0f);
    skin = nullptr;
}

void Gui::endComponentGui(Component&) {
    // A scroll view left open would otherwise clip the next component's controls.
    closeScrollViews();
    owner_ = nullptr;
}

void Gui::endGuiPass() {
    if (window_) {
        // Modal: nothing drawn before it takes presses; the window itself swallows those on it.
        PendingWindow w = std::move(*window_);
        // The window now lives in `w`, so a modalWindow call made by the content cannot replace
        // the function that is running.
        window_.reset();
        regions_.clear();
        owner_ = nullptr;
        windowId_ = w.id;
        ordinal_ = 0;
        depth_ = w.depth;
        color = w.color;
        enabled = w.enabled;
        matrix = w.matrix;
        // Ordinals from nextId start at 0, so no control has the id with -1: a press that lands on
        // the blocker activates nothing that could answer. It is pushed first, and the search in
        // beginGuiPass runs backwards, so the window's own controls win over it.
        Region blocker = region(ControlId{nullptr, w.id, -1}, w.rect);
        blocker.local = {-1e9f, -1e9f, 2e9f, 2e9f};  // the whole screen
        regions_.push_back(blocker);
        record(GuiItemKind::Window, w.rect, w.style, w.title, nullptr, ScaleMode::StretchToFill, false);
        // The content draws in window coordinates, with (0, 0) at the corner of `w.rect`.
        matrix = w.matrix * glm::translate(Mat4(1.0f), Vec3(w.rect.x, w.rect.y, 0));
        try {
            if (w.content) w.content(w.id);
        } catch (const std::exception& e) {
            // Like a failing onGUI: logged, and the rest of the frame goes on.
            engine_.log().error("GUI window " + std::to_string(w.id) + " failed: " + e.what());
        }
        closeScrollViews();
        windowId_ = -1;
    }
    // Only after the window's content has run: its buttons need `active_` to see the release. This
    // also forgets a press that was released away from its control.
    if (engine_.input().pointerUp()) {
        active_.reset();
        drag_.reset();
    }
    lastRegions_ = regions_;
    std::swap(finished_, recording_);
    if (drawHook_) drawHook_(finished_);
}

// --- controls ---

Gui::ControlId Gui::nextId() {
    // Buttons and scroll views take a number; labels, boxes and textures do not, so those may come
    // and go during a press without shifting the ids after them.
    return ControlId{owner_, windowId_, ordinal_++};
}

// Captures the inverse matrix and the clip in force now, because both may have changed by the time
// the region is tested in the next pass.
Gui::Region Gui::region(const ControlId& id, const Rect& local) const {
    Region r{id, glm::inverse(matrix), local, !clips_.empty(), {}};
    if (r.clipped) r.clip = clips_.back().screen;
    return r;
}

// The clip is in screen space and is tested first; the point is then taken back into the control's
// own space, so a rotated control is hit by its true shape and not by its bounding box.
bool Gui::Region::contains(Vec2 screenPoint) const {
    if (clipped && !clip.contains(screenPoint)) return false;
    return local.contains(apply(inverse, screenPoint));
}

bool Gui::pointerOver(const Rect& local) const {
    return region({}, local).contains(engine_.input().pointerPosition());
}

bool Gui::interact(const Rect& local, bool& pressed) {
    // Taken before the check of `enabled`, so that disabling a control does not renumber the ones
    // after it.
    const ControlId id = nextId();
    pressed = false;
    if (!enabled) return false;
    regions_.push_back(region(id, local));
    // Sliding off the control shows it released but keeps it active: sliding back presses it
    // again, and only a release over it answers.
    if (active_ != id || !pointerOver(local)) return false;
    pressed = true;
    if (!engine_.input().pointerUp()) return false;
    active_.reset();  // answers once
    return true;
}

// Needs a text engine; placeText checks for one first. The cleared font name stays in the item, so
// later measurements of the same item go straight to the default face.
const TextLayout& Gui::measure(GuiDrawItem& item) {
    try {
        return text_->layout(item.text, item.textStyle());
    } catch (const std::invalid_argument& e) {
        // A font name the game does not have (a typo in a scene): the default face, said once.
        if (unknownFonts_.insert(item.font).second) engine_.log().warning(std::string("GUI: ") + e.what());
        item.font.clear();
        return text_->layout(item.text, item.textStyle());
    }
}

void Gui::placeText(GuiDrawItem& item, float minFontScale) {
    const Rect content = item.contentRect.normalized();
    item.fontScale = 1;
    item.lines.clear();
    // Without a text engine nothing is measured: the text fills the content box.
    if (!text_) {
        item.textRect = content;
        item.inkRect = {content.x, content.y, 0, 0};
        return;
    }
    // The share of the spare room put before the block: a block 60 wide in a box of 100 moves by
    // 20 at 0.5 and by 40 at 1.
    const float across = 0.5f * static_cast<float>(anchorColumn(item.alignment));
    const float down = 0.5f * static_cast<float>(anchorRow(item.alignment));
    constexpr float kSlack = 0.01f;  // units: rounding, not ink
    // The block against the named side, or centred in the room left; ink that pokes out past an
    // edge (a letter's overhang, an accent) is moved in where the room allows.
    auto blockOf = [&](const TextLayout& layout) {
        Rect block{content.x + (content.width - layout.width) * across,
                   content.y + (content.height - layout.height) * down, layout.width, layout.height};
        const InkBox& ink = layout.ink;
        if (ink.empty()) return block;
        auto pullIn = [&](float& at, float inkFrom, float inkTo, float from, float to) {
            // Ink wider than the room cannot be helped by moving, so it keeps its alignment.
            // Otherwise, with a box from 0 to 100 and ink starting at -2, the block moves to 2.
            if (inkTo - inkFrom > to - from + kSlack) return;
            if (at + inkFrom < from) at = from - inkFrom;
            if (at + inkTo > to) at = to - inkTo;
        };
        pullIn(block.x, ink.x0, ink.x1, content.x, content.xMax());
        pullIn(block.y, ink.y0, ink.y1, content.y, content.yMax());
        return block;
    };
    auto fits = [&](const TextLayout& layout, const Rect& block) {
        const InkBox& ink = layout.ink;
        return ink.empty() ||
               (block.x + ink.x0 >= content.x - kSlack && block.y + ink.y0 >= content.y - kSlack &&
                block.x + ink.x1 <= content.xMax() + kSlack && block.y + ink.y1 <= content.yMax() + kSlack);
    };

    const float styled = item.fontSize;
    const TextLayout* layout = &measure(item);
    Rect block = blockOf(*layout);
    if (minFontScale < 1 && !fits(*layout, block)) {
        // Sizes in twentieths of the styled one, from the widest that may fit (a word too wide
        // narrows in proportion) down to the floor.
        constexpr int kSteps = 20;
        // The floor is rounded up to a whole step: 0.62 gives 12.4, so 13, or 0.65 of the styled
        // size. Step 20 is the styled size itself, already tried, hence the limit of 19.
        const int lowest =
            std::clamp(static_cast<int>(std::ceil(minFontScale * kSteps - 1e-3f)), 1, kSteps - 1);
        const float inkWidth = layout->ink.x1 - layout->ink.x0;
        // Ink 200 wide in a box of 150 gives 0.75, so the search starts at step 15 and skips the
        // layouts at 19 to 16. When only the height is too big this is 1 and the search starts at
        // 19.
        const float widest = inkWidth > content.width && content.width > 0 ? content.width / inkWidth : 1;
        int step = std::clamp(static_cast<int>(std::floor(widest * kSteps + 1e-3f)), lowest, kSteps - 1);
        for (; step >= lowest; --step) {
            // Written into the item because measure takes the style from there; the last size
            // tried is also the one that stays.
            item.fontSize = styled * static_cast<float>(step) / kSteps;
            item.fontScale = static_cast<float>(step) / kSteps;
            layout = &measure(item);
            block = blockOf(*layout);
            if (fits(*layout, block)) break;
        }
        // Still too big at the floor: it stays there and runs over the bottom only.
        if (step < lowest) block.y = std::max(block.y, content.y);
    }
    item.textRect = block;
    const InkBox& ink = layout->ink;
    item.inkRect = ink.empty() ? Rect{block.x, block.y, 0, 0}
                               : Rect{block.x + ink.x0, block.y + ink.y0, ink.x1 - ink.x0, ink.y1 - ink.y0};
    // Line ink is relative to the block, so it is moved to where the block ended up.
    for (const LaidLine& line : layout->lines) {
        const Rect lineInk = line.ink.empty() ? Rect{block.x, block.y, 0, 0}
                                              : Rect{block.x + line.ink.x0, block.y + line.ink.y0,
                                                     line.ink.x1 - line.ink.x0, line.ink.y1 - line.ink.y0};
        item.lines.push_back({line.begin, line.end, lineInk});
    }
}

Rect Gui::textRect(const Rect& rect, std::string_view text, const GuiStyle& style) {
    return laidOut(rect, text, style).textRect;
}

Rect Gui::inkRect(const Rect& rect, std::string_view text, const GuiStyle& style) {
    return laidOut(rect, text, style).inkRect;
}

// Goes through placeText as record does, but adds nothing to the recording. The results are in the
// units of `rect`, without the current matrix.
GuiDrawItem Gui::laidOut(const Rect& rect, std::string_view text, const GuiStyle& style) {
    GuiDrawItem item;
    item.text = std::string(text);
    item.font = style.font;
    item.fontSize = style.fontSize > 0 ? style.fontSize : defaultFontSize;
    item.alignment = style.alignment;
    item.wordWrap = style.wordWrap;
    item.outline = style.outline;
    item.language = language;
    item.contentRect = inset(rect, style.padding);
    placeText(item, style.minFontScale);
    return item;
}

GuiDrawItem& Gui::record(GuiItemKind kind, const Rect& local, const GuiStyle& style, std::string_view text,
                         const Texture* image, ScaleMode mode, bool pressed) {
    GuiDrawItem& item = recording_.items.emplace_back();
    item.kind = kind;
    item.local = local;
    item.matrix = matrix;
    item.rect = transformedBounds(matrix, local);
    // The square root of the area scale: a matrix scaling by 4 and 1 gives 2, a pure rotation
    // gives 1, and the absolute value covers mirrored matrices.
    item.scale = std::sqrt(std::abs(matrix[0][0] * matrix[1][1] - matrix[0][1] * matrix[1][0]));
    Color tint = color;
    if (!enabled) tint.a *= kDisabledOpacity;
    item.imageColor = tint;
    item.backgroundColor = times(tint, backgroundColor);
    item.color = times(tint, style.textColor);
    item.enabled = enabled;
    item.depth = depth_;
    item.owner = owner_;
    item.alignment = style.alignment;
    item.font = style.font;
    item.fontSize = style.fontSize > 0 ? style.fontSize : defaultFontSize;
    item.wordWrap = style.wordWrap;
    item.outline = style.outline;
    item.contentRect = inset(local, style.padding);
    item.language = language;
    const Texture* background =
        pressed && style.activeBackground ? style.activeBackground.get() : style.background.get();
    // An image takes the main picture slot and pushes the background to its own fields; without an
    // image the background itself becomes the main picture, stretched over the whole rectangle in
    // the background colour.
    if (image) {
        item.texture = image->name();
        item.picture = image;
        if (background) {
            item.background = background->name();
            item.backgroundPicture = background;
        }
        fit(mode, static_cast<float>(image->width()), static_cast<float>(image->height()),
            kind == GuiItemKind::Texture ? local : item.contentRect, item.imageRect, item.uv);
    } else if (background) {
        item.texture = background->name();
        item.picture = background;
        item.imageRect = local.normalized();
        item.imageColor = item.backgroundColor;
    }
    if (!text.empty()) {
        item.text = std::string(text);
        // Has to follow the font, alignment, language and content box set above, since placeText
        // lays out from the item.
        placeText(item, style.minFontScale);
    }
    if (!clips_.empty()) {
        item.clipped = true;
        item.clip = clips_.back().screen;
    }
    return item;
}

void Gui::box(const Rect& rect, std::string_view text, const GuiStyle* style) {
    record(GuiItemKind::Box, rect, style ? *style : currentSkin().box, text, nullptr, ScaleMode::ScaleToFit,
           false);
}

void Gui::box(const Rect& rect, const Texture* image, const GuiStyle* style) {
    record(GuiItemKind::Box, rect, style ? *style : currentSkin().box, {}, image, ScaleMode::ScaleToFit,
           false);
}

bool Gui::button(const Rect& rect, std::string_view text, const GuiStyle* style) {
    bool pressed = false;
    // Before record, which needs `pressed` to choose the background.
    const bool fired = interact(rect, pressed);
    record(GuiItemKind::Button, rect, style ? *style : currentSkin().button, text, nullptr,
           ScaleMode::ScaleToFit, pressed);
    return fired;
}

bool Gui::button(const Rect& rect, const Texture* image, const GuiStyle* style) {
    bool pressed = false;
    const bool fired = interact(rect, pressed);
    record(GuiItemKind::Button, rect, style ? *style : currentSkin().button, {}, image, ScaleMode::ScaleToFit,
           pressed);
    return fired;
}

void Gui::label(const Rect& rect, std::string_view text, const GuiStyle* style) {
    const GuiStyle& s = style ? *style : currentSkin().label;
    if (text.empty() && !s.background) return;  // nothing to see
    record(GuiItemKind::Label, rect, s, text, nullptr, ScaleMode::ScaleToFit, false);
}

void Gui::drawTexture(const Rect& rect, const Texture* texture, ScaleMode mode) {
    if (!texture) return;
    static const GuiStyle plain;
    record(GuiItemKind::Texture, rect, plain, {}, texture, mode, false);
}

void Gui::fill(const Rect& rect, Color fillColor) {
    static const GuiStyle plain;
    GuiDrawItem& item = record(GuiItemKind::Fill, rect, plain, {}, nullptr, ScaleMode::StretchToFill, false);
    item.imageColor = times(item.imageColor, fillColor);
    // record sets the image rectangle only when there is a picture, so a plain fill has to give
    // its own.
    item.imageRect = rect.normalized();
}

// --- scroll views ---

Vec2 Gui::beginScrollView(const Rect& position, Vec2 scroll, const Rect& view) {
    const Rect p = position.normalized();
    // The furthest scroll: a view 300 high in a position 100 high can move by 200, and one that
    // fits cannot move.
    const Vec2 most{std::max(0.0f, view.width - p.width), std::max(0.0f, view.height - p.height)};
    const Input& input = engine_.input();
    const ControlId id = nextId();
    if (enabled && input.scrollDelta() != 0 && pointerOver(p)) scroll.y -= input.scrollDelta() * kWheelStep;
    // A finger drags the content; once it has moved a few pixels it is a drag, not a press on what
    // lies under it, so a button inside does not answer its release.
    if (enabled && input.pointerDown() && pointerOver(p))
        drag_ = ScrollDrag{id, input.pointerPosition(), scroll};
    // In nested views the inner one begins later and overwrites `drag_` on the press, so the
    // innermost view under the finger gets the drag.
    if (drag_ && drag_->view == id && input.pointerHeld()) {
        const Mat4 inverse = glm::inverse(matrix);
        // Measured in the view's own units, so content follows the finger under a scaled matrix:
        // at scale 2, 20 pixels move it by 10. The drag threshold stays in screen pixels.
        const Vec2 moved = apply(inverse, input.pointerPosition()) - apply(inverse, drag_->from);
        if (glm::length(input.pointerPosition() - drag_->from) > kDragStart) drag_->dragging = true;
        if (drag_->dragging) {
            active_.reset();
            // Counted from where the drag began and not from the last pass, so clamping along the
            // way adds no drift.
            scroll = drag_->scrollAtStart - moved;
        }
    }
    // Also pulls the position back when the content has shrunk. The caller has to keep the
    // returned value and pass it in again at the next pass.
    scroll = glm::clamp(scroll, Vec2(0, 0), most);

    static const GuiStyle bar;
    if (view.height > p.height) {
        // A view 400 high in a position 100 high gets a bar of 25; scrolled by 150 of 300, it sits
        // 37.5 down. The bars are recorded before the matrix is shifted, so they do not scroll
        // with the content.
        const float length = p.height * p.height / view.height;
        const float at = p.y + (p.height - length) * (most.y > 0 ? scroll.y / most.y : 0);
        record(GuiItemKind::ScrollBar, {p.xMax() - kScrollBarWidth, at, kScrollBarWidth, length}, bar, {},
               nullptr, ScaleMode::StretchToFill, false);
    }
    if (view.width > p.width) {
        const float length = p.width * p.width / view.width;
        const float at = p.x + (p.width - length) * (most.x > 0 ? scroll.x / most.x : 0);
        record(GuiItemKind::ScrollBar, {at, p.yMax() - kScrollBarWidth, length, kScrollBarWidth}, bar, {},
               nullptr, ScaleMode::StretchToFill, false);
    }

    Rect screen = transformedBounds(matrix, p);
    // An inner view never shows more than the views around it let through.
    if (!clips_.empty()) screen = screen.intersection(clips_.back().screen);
    clips_.push_back({screen, matrix});
    // Brings the content point at `view` plus `scroll` to the corner of `p`: with p.y 20, scroll.y
    // 50 and view.y 0 the shift is -30, so content at 50 appears at 20.
    matrix = matrix * glm::translate(Mat4(1.0f), Vec3(p.x - scroll.x - view.x, p.y - scroll.y - view.y, 0));
    return scroll;
}

void Gui::endScrollView() {
    if (clips_.empty()) return;
    // Restores the matrix from before the view, which also drops changes made to it inside. Clips
    // and matrices must therefore be closed in reverse order.
    matrix = clips_.back().savedMatrix;
    clips_.pop_back();
}

void Gui::closeScrollViews() {
    while (!clips_.empty()) endScrollView();
}

// --- the modal window ---

void Gui::modalWindow(int id, const Rect& rect, std::function<void(int)> content, std::string_view title,
                      const GuiStyle* style) {
    // Only stored here; endGuiPass runs it after the components, so whatever `content` captures
    // must live until then. Colour, enabled state, matrix and depth are copied because
    // beginComponentGui resets them for the next component. A second call in the same pass
    // replaces the first.
    window_ = PendingWindow{id,
                            rect,
                            std::move(content),
                            std::string(title),
                            style ? *style : currentSkin().window,
                            color,
                            enabled,
                            matrix,
                            depth_};
}

}  // namespace fw
