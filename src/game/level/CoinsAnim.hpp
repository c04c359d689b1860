#pragma once
// The sound of a bank's coin animation: "Rail banco" each time the animation of its object starts a
// round (its first frame, and every time a looping clip comes round again).

#include "engine/core/Component.hpp"

class CoinsAnim : public fw::Component {
public:
    virtual void PlayClink();
    void update() override;

private:
    bool wasPlaying_ = false;
    float lastTime_ = 0;
};
