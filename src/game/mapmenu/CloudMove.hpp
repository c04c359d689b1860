#pragma once
// A cloud drifting along x at its own speed (the editor's speed give or take `speed_variation` of
// it), starting at a random point of its box and wrapping from `maxx` back to `minx`.

#include "engine/core/Component.hpp"

class CloudMove : public fw::Component {
public:
    float speed = 1;  // units per second of game time
    float speed_variation = 0;
    float minx = 0, maxx = 0, miny = 0, maxy = 0, minz = 0, maxz = 0;

    void start() override;
    void update() override;
};
