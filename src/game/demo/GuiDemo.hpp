#pragma once
// The GUI test scene's own drawing, in the immediate-mode GUI: a title label, a PLAY button that
// logs its presses, and a scroll view of numbered lines over a picture. Beside it the scene holds
// retained widgets, so both kinds are seen, pressed and measured together.

#include "engine/core/Component.hpp"
#include "engine/gui/GuiStyle.hpp"

#include <memory>
#include <string>

namespace fw {
class Texture;
}

class GuiDemo : public fw::Component {
public:
    std::string title = "Ferrowick";
    std::string picture = "Textures/pause_bg";
    int presses = 0;

    void start() override;
    void onGUI() override;

private:
    std::shared_ptr<const fw::Texture> background_;
    fw::GuiStyle titleStyle_, lineStyle_, buttonStyle_;
    fw::Vec2 scroll_{0, 0};
};
