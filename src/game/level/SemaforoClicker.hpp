#pragma once
// The tap area of a traffic light, with its tutorial arrow. Its taps are guarded (game time running,
// the level started, more than 0.1 s since the start) and go to the light, its child
// "Traffic_light_01"; the arrow and the tutorial text go with the first tap that reaches the light.

#include "engine/core/Component.hpp"
#include "game/level/TutorialFlecha.hpp"

class SemaforoClicker : public fw::Component, public TutorialFlecha {
public:
    void start() override;
    void onGUI() override;
    virtual void stopFlecha();
    void onTapReleased() override;
    virtual void DoOnMouseUp();
};
