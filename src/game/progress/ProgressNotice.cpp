/*
 * Draws one centred, localised line on a dark band until its real time runs out. The object made
 * by show stays afterwards and merely stops drawing.
 */
#include "game/progress/ProgressNotice.hpp"

#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/gui/GuiStyle.hpp"
#include "game/services/LocaleManager.hpp"

void ProgressNotice::start() {
    began_ = engine().time().realtimeSinceStartup();
}

void ProgressNotice::onGUI() {
    fw::Gui* gui = engine().gui();
    // With a start at 2.5 and 10 seconds to show, it draws up to 12.5.
    if (!gui || engine().time().realtimeSinceStartup() - began_ > seconds) return;
    const float W = static_cast<float>(engine().screenWidth());
    const float H = static_cast<float>(engine().screenHeight());
    fw::GuiStyle style = fw::GuiStyle::label();
    style.alignment = fw::TextAnchor::MiddleCenter;
    // Sizes follow the screen height: 1000 gives text of 35 in a band of 90.
    style.fontSize = H * 0.035f;
    style.textColor = {1, 1, 1, 1};
    const fw::Rect band{0, 0, W, H * 0.09f};
    // Over everything else the GUI draws.
    gui->setDepth(-1000);
    const fw::Color before = gui->color;
    gui->color = {0.1f, 0.08f, 0.06f, 0.85f};
    gui->box(band, "");
    // Restored before the label, so the band's dark tint does not carry over to the text.
    gui->color = before;
    gui->label({W * 0.03f, 0, W * 0.94f, band.height}, LocaleManager::getLiteral(key), &style);
}

ProgressNotice& ProgressNotice::show(fw::Engine& engine, std::string key) {
    fw::GameObject& object = engine.createObject("ProgressNotice");
    auto& notice = object.addComponent<ProgressNotice>();
    notice.key = std::move(key);
    engine.dontDestroyOnLoad(object);
    return notice;
}
