/*
 * Draws the frame figures right-aligned on a dark band sized from the screen, from a lasting
 * object that show() creates and onGUI refreshes at most every half second.
 */
#include "app/FrameReadout.hpp"

#include "app/FrameStats.hpp"
#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/gui/GuiStyle.hpp"

void FrameReadout::onGUI() {
    fw::Gui* gui = engine().gui();
    if (!gui || !stats) return;
    const double now = engine().time().realtimeSinceStartup();
    if (shownAt_ < 0 || now - shownAt_ >= 0.5) {
        text_ = stats->readout();
        shownAt_ = now;
    }
    const float W = static_cast<float>(engine().screenWidth());
    const float H = static_cast<float>(engine().screenHeight());
    fw::GuiStyle style = fw::GuiStyle::label();
    style.alignment = fw::TextAnchor::MiddleRight;
    style.fontSize = H * 0.03f;
    style.textColor = {1, 1, 1, 1};
    const fw::Rect band{W * 0.78f, 0, W * 0.22f, H * 0.05f};
    gui->setDepth(-2000);  // over every screen, notices included
    // The tint is the gui's own state, so the earlier one is put back for the label and whatever
    // is drawn later.
    const fw::Color before = gui->color;
    gui->color = {0, 0, 0, 0.6f};
    gui->box(band, "");
    gui->color = before;
    gui->label({band.x, band.y, band.width - W * 0.01f, band.height}, text_, &style);
}

FrameReadout& FrameReadout::show(fw::Engine& engine, const FrameStats& stats) {
    fw::GameObject& object = engine.createObject("FrameReadout");
    auto& readout = object.addComponent<FrameReadout>();
    // Only the address is kept: the stats must outlive this object, which scene loads leave in
    // place.
    readout.stats = &stats;
    engine.dontDestroyOnLoad(object);
    return readout;
}
