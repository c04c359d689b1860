/*
 * Sets up a screen at start, then drives its elements: update hands them each frame and onGUI
 * draws them in list order, opening and closing scroll views around their contents. Recalculate
 * has to come before both, since it gives each element its engine, skin, pictures, rectangle and
 * controller. It also writes the static scale and usable rectangle that GUIObject reads while
 * laying out and drawing.
 */
#include "game/defaultgui/DefaultGUI.hpp"

#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/render/TextureStore.hpp"
#include "game/defaultgui/DefaultGUIController.hpp"

namespace {

std::shared_ptr<const fw::Texture> picture(fw::Engine& engine, const std::string& name) {
    if (name.empty() || !engine.textures()) return nullptr;
    return engine.textures()->load(name);
}

}  // namespace

void DefaultGUI::start() {
    // A skin set by code before start wins over the scene file's. Otherwise `skin` points into
    // this component, so the component must outlive its use.
    if (skin_data.given && !skin) {
        const auto apply = [this](const DefaultGUISkinStyle& from, fw::GuiStyle& to) {
            if (!from.font.empty()) to.font = from.font;
            if (from.fontSize > 0) to.fontSize = from.fontSize;
            if (from.alignment) to.alignment = *from.alignment;
            if (from.wordWrap) to.wordWrap = *from.wordWrap;
            if (from.textColor) to.textColor = *from.textColor;
            if (!from.background.empty()) to.background = picture(engine(), from.background);
        };
        ownSkin_ = fw::GuiSkin{};
        apply(skin_data.box, ownSkin_.box);
        apply(skin_data.button, ownSkin_.button);
        apply(skin_data.label, ownSkin_.label);
        apply(skin_data.window, ownSkin_.window);
        skin = &ownSkin_;
    }
    Recalculate();
}

void DefaultGUI::Recalculate() {
    const float W = static_cast<float>(engine().screenWidth());
    const float H = static_cast<float>(engine().screenHeight());
    screen_height = H - static_cast<float>(last_height);
    full_screen = {0, 0, W, screen_height};
    finalw = static_cast<float>(base_width);
    finalh = static_cast<float>(base_width) / (W / H);
    // Both scales come out equal because finalh follows the screen's shape. A 1920x1080 screen
    // with base_width 960 gives finalh 540 and xp = yp = 2. last_height shortens only the usable
    // rectangle, not the scale.
    xp = W / finalw;
    yp = H / finalh;
    DefaultGUIController* controller = gui_controller.get();
    // Sent before the loop so that settings the controller changes on "awake" go into this layout;
    // at the first layout the elements have no rectangles yet.
    if (controller) controller->OnClickListener(gameObject().name(), "awake", 0);
    for (GUIObject& element : scene_objects) {
        element.engine = &engine();
        element.skin = skin;
        // Loads only what is empty, so pictures set by code survive a new layout.
        if (!element.texture) element.texture = picture(engine(), element.tex);
        if (!element.texture_pressed) element.texture_pressed = picture(engine(), element.tex_pressed);
        for (GUIObjectData& item : element.array_data) {
            if (!item.texture) item.texture = picture(engine(), item.tex);
            if (!item.texture_pressed) item.texture_pressed = picture(engine(), item.tex_pressed);
        }
        element.recalculate(findRectGUIObjectByName(element.parent));
        element.setGUIController(gameObject().name(), controller);
    }
}

GUIObject* DefaultGUI::FindElement(std::string_view elem) {
    // With duplicate names the first element wins. The pointer goes stale when scene_objects
    // reallocates.
    for (GUIObject& element : scene_objects)
        if (element.name == elem) return &element;
    return nullptr;
}

fw::Rect DefaultGUI::findRectGUIObjectByName(std::string_view name) {
    const GUIObject* element = name.empty() ? nullptr : FindElement(name);
    return element ? element->rect : full_screen;
}

void DefaultGUI::update() {
    for (GUIObject& element : scene_objects) element.customUpdate();
}

void DefaultGUI::onGUI() {
    fw::Gui* gui = engine().gui();
    if (!gui) return;
    gui->setDepth(depth);
    if (skin) gui->skin = skin;
    const GUIObject* openView = nullptr;
    // A button's handler runs inside this loop, so it must not add or remove elements.
    for (GUIObject& element : scene_objects) {
        if (openView && element.scrollbox_parent != openView->name) {
            gui->endScrollView();
            openView = nullptr;
        }
        element.draw(*gui);
        // `visible` is read after draw because a fade ending there hides the box without opening
        // its view.
        if (element.type == GUIObjectType::VerticalScrollBox && element.visible) openView = &element;
    }
    if (openView) gui->endScrollView();
}

std::string DefaultGUI::formatNumber(std::string_view num) {
    const std::size_t dot = num.find('.');
    const std::string_view whole = num.substr(0, dot);
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // Counts digits from the right, and the '-' test keeps "-123456" from becoming
        // "-,123,456".
        if (i > 0 && (whole.size() - i) % 3 == 0 && whole[i - 1] != '-') grouped += ',';
        grouped += whole[i];
    }
    if (dot != std::string_view::npos) grouped += "." + std::string(num.substr(dot + 1));
    return grouped;
}
