#pragma once
// The tap area over a switch, with its tutorial arrow. Its taps are guarded (game time running, the
// level started, more than 0.1 s since the start) and go to the switch's own tap; an accepted or
// refused tap that passes the guard takes the arrow and the tutorial text away.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/level/TutorialFlecha.hpp"

class Railway_2x2_bifurc;

class BifurcClicker : public fw::Component, public TutorialFlecha {
public:
    fw::Ref<Railway_2x2_bifurc> bifurcSript;  // designer: the switch piece

    void start() override;
    void onGUI() override;
    void onTapReleased() override;
    virtual void DoOnMouseUp();
};
