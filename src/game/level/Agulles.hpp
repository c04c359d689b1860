#pragma once
// A switch lever: it gives itself to its switch as the lever whose clips the switch plays, and a tap
// on it throws the switch, at any time (before the start and while paused too). The switch decides:
// it refuses while it, or this lever, is still moving or a train is on it.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

class Railway_2x2_bifurc;

class Agulles : public fw::Component {
public:
    fw::Ref<fw::GameObject> bifurcacion;  // designer: the object holding the switch piece

    void start() override;
    void update() override {}
    void onTapReleased() override;

private:
    fw::Ref<Railway_2x2_bifurc> bifurc_;
};
