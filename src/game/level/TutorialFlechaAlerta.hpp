#pragma once
// A stand-alone tutorial arrow: placed at a point of the screen given as fractions of its width and
// height, by one of the nine anchors (0 upper-left ... 8 lower-right: which point of the arrow sits
// there), with its own text. Once game time runs it waits `delayFlecha` seconds, opens the tutorial
// box with the translation of `alert_text`, bobs for 4 s and goes for good.
//
// With a `target` it points at that object instead, as a piece's own arrow points at the piece: on
// its first drawn pass it stands centred over the object's point on the screen, its top 1.2 arrow
// heights above the point (seen through "Main Camera"). That is how a level points at a piece that
// takes no taps and has no arrow of its own, a portal.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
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
    static constexpr float kAboveTarget = 1.2f;  // arrow heights from the arrow's top down to a target

    bool showFlecha = false;
    std::int32_t delayFlecha = 1;                     // game seconds after the first running pass
    std::string flecha_tex_name = "Textures/flecha";  // designer: the arrow's picture
    std::shared_ptr<const fw::Texture> flecha_tex;
    float position_x = 0, position_y = 0;  // fractions of the screen's width and height
    std::int32_t flecha_anchor = 0;
    std::string alert_text;          // locale key
    fw::Ref<fw::GameObject> target;  // designer: the object pointed at, or none for the screen point
    fw::Rect flecha_rect;
    float flecha_rect_y = 0;
    bool showing_flecha = false;
    float flecha_w = 0, flecha_h = 0;  // pixels
    float start_time = 0;              // game seconds of the first running pass
    bool started = false, started2 = false;

    void start() override;
    void onGUI() override;
    // Stands the arrow centred over the object's point on the screen.
    virtual void placeOver(const fw::GameObject& object);
};
