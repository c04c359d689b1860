#pragma once
// The immediate-mode GUI that components draw with in their onGUI:
//
//     void Pause::onGUI() {
//         fw::Gui& gui = *engine().gui();
//         gui.box({0.3f * W, 0.2f * H, 0.4f * W, 0.5f * H}, background.get());
//         gui.label({0, 0, W, 0.7f * H}, "PAUSED", &titleStyle);
//         if (gui.button(resumeRect, playIcon.get(), &plain)) resume();
//     }
//
// Every call records what it draws in the pass's draw list (see GuiDrawList); the GL backend draws
// the list after the pass, and the headless twin keeps it for tests. Positions are pixels, origin top
// left, y downwards, under the current transform `matrix`.
//
// Input goes to what is on top: the modal window first (while one is shown nothing else reacts), then
// lower depths before higher ones (lower depth is drawn later, over them), and within one depth later
// controls before earlier ones. Which control a press belongs to is decided against the controls of
// the pass before the press, which is the picture the player pressed on. A button answers true once,
// in the pass whose frame released the press over it; pressed on it and released elsewhere, nothing.
// Disabled controls (enabled = false) are drawn at half opacity and let presses through to what is
// below them.

#include "engine/core/GuiPass.hpp"
#include "engine/core/Math.hpp"
#include "engine/gui/GuiDrawList.hpp"
#include "engine/gui/GuiStyle.hpp"
#include "engine/gui/Rect.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class Component;
class Engine;
class Texture;
class TextEngine;
struct TextLayout;

class Gui : public GuiPass {
public:
    // Plugs itself into `engine` (Engine::setGui) until destroyed. `text` measures labels for
    // alignment and wrapping; without one a label's text box is its content box.
    explicit Gui(Engine& engine, TextEngine* text = nullptr);
    ~Gui() override;
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    // --- state; each component's onGUI starts with opaque white, enabled, identity, the default skin ---
    Color color{1, 1, 1, 1};            // tints everything drawn after it
    Color backgroundColor{1, 1, 1, 1};  // tints the styles' backgrounds as well
    bool enabled = true;                // false: controls are drawn dimmed and do not react
    Mat4 matrix{1.0f};                  // GUI units to screen pixels (x, y, 0, 1)
    const GuiSkin* skin = nullptr;      // the styles of controls drawn without one; none: the default
    float defaultFontSize = 16;         // pixels, for styles with font size 0
    std::string language;               // locale code handed to the text engine ("ja", "ar", ...); "" guesses
    // The GUI depth of the component drawing now; setting it also moves the component in the next
    // pass's order (higher depth is drawn first, so lower depth ends on top).
    int depth() const { return depth_; }
    void setDepth(int depth);

    // --- controls; a null style takes the skin's style for the control ---
    // A box: the style's background, and a text or a picture (scaled to fit) inside it.
    void box(const Rect& rect, std::string_view text, const GuiStyle* style = nullptr);
    void box(const Rect& rect, const Texture* image, const GuiStyle* style = nullptr);
    // A button; true in the pass its press is released over it (see the top of this file).
    bool button(const Rect& rect, std::string_view text, const GuiStyle* style = nullptr);
    bool button(const Rect& rect, const Texture* image, const GuiStyle* style = nullptr);
    void label(const Rect& rect, std::string_view text, const GuiStyle* style = nullptr);
    // A picture over `rect`; a null picture draws nothing.
    void drawTexture(const Rect& rect, const Texture* texture, ScaleMode mode = ScaleMode::StretchToFill);

    // A rectangle of solid colour (times the GUI colour).
    void fill(const Rect& rect, Color fillColor);

    // A scrolled, clipped view: what is drawn until endScrollView is in the coordinates of `view`,
    // shown through `position`. The wheel over the view scrolls it, and so does dragging it (a press
    // that becomes a drag is no press on the buttons inside). Returns the scroll position, kept
    // within the content. Scroll bars are drawn when the content is larger than the view.
    Vec2 beginScrollView(const Rect& position, Vec2 scrollPosition, const Rect& view);
    void endScrollView();

    // The modal window of this pass (one at a time; a later call in the same pass replaces it): drawn
    // over everything at the end of the pass, with `content(id)` drawing its controls in coordinates
    // relative to `rect`. While it is shown nothing outside it reacts to input.
    void modalWindow(int id, const Rect& rect, std::function<void(int)> content, std::string_view title = {},
                     const GuiStyle* style = nullptr);

    // What the last complete pass drew (during a pass: the one before it).
    const GuiDrawList& drawList() const { return finished_; }
    // Called with the draw list at the end of every pass (the window draws it there).
    void setDrawHook(std::function<void(const GuiDrawList&)> hook) { drawHook_ = std::move(hook); }
    // Where a control's text would be laid out inside `rect` (GUI units), as labels do.
    Rect textRect(const Rect& rect, std::string_view text, const GuiStyle& style);
    // Where its ink would fall (GUI units), as labels draw it; zero-sized without a text engine.
    Rect inkRect(const Rect& rect, std::string_view text, const GuiStyle& style);
    TextEngine* textEngine() const { return text_; }

    // GuiPass, called by the engine's frame.
    void beginGuiPass() override;
    void beginComponentGui(Component& component) override;
    void endComponentGui(Component& component) override;
    void endGuiPass() override;
    bool takesPointer(Vec2 screenPoint) const override;

private:
    struct ControlId {
        const void* owner = nullptr;
        int window = -1;  // the modal window's id for its controls
        int ordinal = -1;
        friend bool operator==(const ControlId&, const ControlId&) = default;
    };
    struct Region {  // where a control takes presses
        ControlId id;
        Mat4 inverse;
        Rect local;
        bool clipped = false;
        Rect clip;
        bool contains(Vec2 screenPoint) const;
    };
    struct Clip {
        Rect screen;
        Mat4 savedMatrix;
    };
    struct ScrollDrag {
        ControlId view;
        Vec2 from;  // screen pixels
        Vec2 scrollAtStart;
        bool dragging = false;
    };
    struct PendingWindow {
        int id = 0;
        Rect rect;
        std::function<void(int)> content;
        std::string title;
        GuiStyle style;
        Color color;
        bool enabled = true;
        Mat4 matrix{1.0f};
        int depth = 0;
    };

    ControlId nextId();
    Region region(const ControlId& id, const Rect& local) const;
    bool pointerOver(const Rect& local) const;
    // Registers the next control for presses; says whether it answers this pass, and in `pressed`
    // whether it is held down with the pointer over it.
    bool interact(const Rect& local, bool& pressed);
    // Lays out the item's text in its content box: its block, ink and lines, and the size it is
    // drawn at (smaller than styled when `minFontScale` lets it, to fit).
    void placeText(GuiDrawItem& item, float minFontScale);
    // A label's item, laid out but not recorded.
    GuiDrawItem laidOut(const Rect& rect, std::string_view text, const GuiStyle& style);
    const TextLayout& measure(GuiDrawItem& item);
    GuiDrawItem& record(GuiItemKind kind, const Rect& local, const GuiStyle& style, std::string_view text,
                        const Texture* image, ScaleMode mode, bool pressed);
    void closeScrollViews();

    Engine& engine_;
    TextEngine* text_;
    std::function<void(const GuiDrawList&)> drawHook_;
    const GuiSkin defaultSkin_;
    const GuiSkin& currentSkin() const { return skin ? *skin : defaultSkin_; }
    GuiDrawList recording_, finished_;
    std::vector<Region> regions_, lastRegions_;
    std::vector<Clip> clips_;
    std::optional<PendingWindow> window_;
    std::optional<ControlId> active_;                  // the control the held press belongs to
    std::optional<ScrollDrag> drag_;                   // the scroll view the held press may drag
    std::set<std::string, std::less<>> unknownFonts_;  // reported once each
    Component* owner_ = nullptr;
    int windowId_ = -1;
    int ordinal_ = 0;
    int depth_ = 0;
};

}  // namespace fw
