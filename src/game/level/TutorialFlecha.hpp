#pragma once
// The bobbing arrow a piece draws over itself to teach the player where to tap, with its line in the
// tutorial box. Every piece that can show one (the switch and light tap areas, rocks, stations and
// banks) carries this state; each decides when the arrow is on and what its text is.
//
// The arrow is 0.12 of the screen wide, as high as its picture's proportions make it, centred over
// the piece's projection on the screen with its top `k` arrow heights above it (k is the piece's),
// and bobs by 1 % of the screen height with 10 radians per second of game time.

#include "engine/core/Math.hpp"
#include "engine/gui/Rect.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace fw {
class Engine;
class Texture;
}  // namespace fw

class TutorialFlecha {
public:
    bool showFlecha = false;  // designer: this piece shows the arrow
    float delayFlecha = 1;    // designer: seconds of game time before it shows
    // "Textures/flecha", shared by every piece through the texture store, which loads it once.
    std::shared_ptr<const fw::Texture> flecha_tex;
    fw::Rect flecha_rect;     // where the arrow is drawn, pixels
    float flecha_rect_y = 0;  // its resting top
    bool showing_flecha = false;
    float start_time = 0;                   // game seconds at the start of the delay
    bool started = false;                   // placed, and its text opened
    int placedWidth = 0, placedHeight = 0;  // the screen it was placed on, pixels

    virtual ~TutorialFlecha() = default;

    // Loads the picture and sizes the arrow for this screen.
    void prepareFlecha(fw::Engine& engine);
    // Puts the arrow over `world` as the object named "Main Camera" sees it (nowhere without one).
    void placeFlecha(fw::Engine& engine, fw::Vec3 world, float k);
    // The GUI pass of a piece whose arrow is on and due: on the first such pass places it and opens
    // the tutorial box with the translation of `textKey`; then draws it bobbing.
    void passFlecha(fw::Engine& engine, fw::Vec3 world, float k, std::string_view textKey);
    // Draws the arrow at its resting place moved by the bob of this moment.
    void drawFlecha(fw::Engine& engine);
    // Game time has passed the delay since `start_time`.
    bool flechaDue(const fw::Engine& engine) const;
};
