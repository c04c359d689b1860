#pragma once
// A stand-alone tutorial arrow: placed at a point of the screen given as fractions of its width and
// height, by one of the nine anchors (0 upper-left ... 8 lower-right: which point of the arrow sits
// there), with its own text. Once game time runs it waits `delayFlecha` seconds, opens the tutorial
// box with the translation of `alert_text`, bobs for 4 s and goes for good.

#include "engine/core/Component.hpp"
#include "engine/gui/Rect.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace fw {
class Texture;
}

class TutorialFlechaAlerta : public fw::Component {
public:
    static constexpr float kShowSeconds = 4;

    bool showFlecha = false;
    std::int32_t delayFlecha = 1;                     // game seconds after the first running pass
    std::string flecha_tex_name = "Textures/flecha";  // designer: the arrow's picture
    std::shared_ptr<const fw::Texture> flecha_tex;
    float position_x = 0, position_y = 0;  // fractions of the screen's width and height
    std::int32_t flecha_anchor = 0;
    std::string alert_text;  // locale key
    fw::Rect flecha_rect;
    float flecha_rect_y = 0;
    bool showing_flecha = false;
    float flecha_w = 0, flecha_h = 0;  // pixels
    float start_time = 0;              // game seconds of the first running pass
    bool started = false, started2 = false;

    void start() override;
    void onGUI() override;
};
