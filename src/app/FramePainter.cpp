#include "app/FramePainter.hpp"

#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/gui/GuiRenderer.hpp"
#include "engine/platform/SdlWindow.hpp"
#include "engine/render/GlRenderer.hpp"

FramePainter::FramePainter(fw::Engine& engine, fw::SdlWindow& window, fw::GlRenderer& scene,
                           fw::GuiRenderer& gui, bool holdStillFrames)
    : engine_(engine), window_(window), scene_(scene), gui_(gui), hold_(holdStillFrames) {
    window_.clearLater = true;
    engine_.setRenderHook(nullptr);  // the scene is drawn with the GUI, at the end of its pass
    engine_.gui()->setDrawHook([this](const fw::GuiDrawList& list) { paint(list); });
}

FramePainter::~FramePainter() {
    if (fw::Gui* gui = engine_.gui()) gui->setDrawHook(nullptr);
    window_.clearLater = false;
}

void FramePainter::paint(const fw::GuiDrawList& list) {
    const int width = window_.width(), height = window_.height();
    gui_.prepare(list, width, height);
    // The scene's key is worth working out only when the GUI alone would not make the frame anew.
    const bool mayHold = hold_ && gui_.unchanged() && !window_.damaged();
    const std::uint64_t key = mayHold ? scene_.frameKey(engine_, width, height) : 0;
    if (mayHold && key != 0 && key == sceneKey_) {
        window_.holdFrame();
        ++held_;
        return;
    }
    window_.clear();
    scene_.draw(engine_, width, height);
    gui_.drawPrepared();
    sceneKey_ = scene_.drawnKey();
    ++drawn_;
}
