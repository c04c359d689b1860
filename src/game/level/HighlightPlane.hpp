#pragma once
// The coloured plane under every interactive piece (switch, light, crossing, speed-up pad, station,
// bank, rocks): orange while the piece can be tapped, grey while it cannot, a short white flash with
// the piece's own sound on an accepted tap, a short red flash with "error" on a refused one, and a
// two-second blink when the piece wants attention. The plane decides nothing itself; its piece calls
// the five operations.
//
// The colour is the "_TintColor" of the MeshRenderer on the plane's own object. A flash counts down
// the frame's game-time step, so it stands still while the game is paused; the blink is timed by game
// time as well.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

#include <string>

class HighlightPlane : public fw::Component {
public:
    static constexpr float CLICK_TIME = 0.2f;  // seconds a flash lasts
    static constexpr float FADE_TIME = 0.15f;  // the last part of a flash fades towards grey
    static constexpr float BLINK_TIME = 2.0f;  // game seconds a blink lasts

    bool animacion = false;  // a click or error flash is running
    float time_click = 0;    // seconds left of the flash
    fw::Color grey{0.2f, 0.2f, 0.2f, 0.7f};
    fw::Color hightlight_color{1, 1, 1, 1};  // the running flash's colour
    fw::Color default_color{0.96f, 0.35f, 0, 0.85f};
    std::string click_clip_name;     // sound of an accepted tap; "" for none
    std::string activate_clip_name;  // sound of becoming enabled; "" for none
    bool is_enabled = true;
    bool is_blinking = false;
    float blink_time = 0;  // game seconds at the start of the blink

    void awake() override;
    void update() override;
    virtual void debug(const std::string& text);
    virtual void setError();
    virtual void setClick();
    virtual void setDisabled();
    virtual void setEnabled();
    virtual void blink();

    // The colour the plane shows now (white when it has no renderer to show it on).
    fw::Color tint() const;

private:
    void setTint(fw::Color color);
    void playSound(const std::string& name);
};
