/*
 * Draws a small immediate-mode screen. start() loads the picture and fills the styles once, and
 * onGUI() then issues the whole layout again at each call, sized as fractions of the screen. Only
 * the press count and the scroll offset carry over from one call to the next.
 */
#include "game/demo/GuiDemo.hpp"

#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/render/TextureStore.hpp"

void GuiDemo::start() {
    // Without a texture store `background_` stays null.
    if (fw::TextureStore* textures = engine().textures()) background_ = textures->load(picture);
    titleStyle_.font = "Fonts/GLAWB";
    titleStyle_.fontSize = 64;
    titleStyle_.alignment = fw::TextAnchor::MiddleCenter;
    titleStyle_.outline = 3;
    titleStyle_.textColor = {1, 1, 1, 1};
    lineStyle_.fontSize = 22;
    lineStyle_.alignment = fw::TextAnchor::MiddleLeft;
    lineStyle_.textColor = {1, 0.9f, 0.6f, 1};
    buttonStyle_ = fw::GuiStyle::button();
    buttonStyle_.font = "Fonts/GLAWB";
    buttonStyle_.fontSize = 40;
}

void GuiDemo::onGUI() {
    fw::Gui* gui = engine().gui();
    if (!gui) return;
    const float w = static_cast<float>(engine().screenWidth()),
                h = static_cast<float>(engine().screenHeight());

    gui->color = {0.1f, 0.12f, 0.2f, 1};
    gui->fill({0.05f * w, 0.05f * h, 0.9f * w, 0.25f * h}, {1, 1, 1, 1});
    // The colour is state on the shared GUI object, so the dark panel tint is put back to white
    // before the title is drawn.
    gui->color = {1, 1, 1, 1};
    gui->label({0.05f * w, 0.05f * h, 0.9f * w, 0.25f * h}, title, &titleStyle_);

    const fw::Rect play{0.4f * w, 0.4f * h, 0.2f * w, 0.12f * h};
    gui->fill(play, {0.85f, 0.35f, 0.15f, 1});
    // The call both draws the button and reports a press, so the reaction sits right here.
    if (gui->button(play, "PLAY", &buttonStyle_)) {
        ++presses;
        engine().log().info("gui demo: PLAY pressed (" + std::to_string(presses) + ")");
    }

    const fw::Rect view{0.05f * w, 0.6f * h, 0.3f * w, 0.35f * h};
    gui->drawTexture(view, background_.get(), fw::ScaleMode::ScaleAndCrop);
    const float line = 0.06f * h;
    // The new offset must be stored and passed back next time, or the view would not stay
    // scrolled. At a height of 500 a line is 30 high, so the content is 600 high in a view of 175.
    scroll_ = gui->beginScrollView(view, scroll_, {0, 0, view.width - 10, 20 * line});
    for (int i = 0; i < 20; ++i)
        gui->label({10, i * line, view.width - 20, line}, "line " + std::to_string(i + 1), &lineStyle_);
    // Closes the group opened by beginScrollView(); the labels between are placed from the
    // content's own corner.
    gui->endScrollView();
}
