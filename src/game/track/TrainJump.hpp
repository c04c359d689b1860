#pragma once
// A sideways shift by swipe: a mostly horizontal swipe anywhere on the screen moves the object 3
// units to one side of its heading (which side follows the swipe's direction). Only the four
// headings along the grid axes move; any other heading ignores swipes. Pixels, screen axes.

#include "engine/core/Component.hpp"

class TrainJump : public fw::Component {
public:
    int start_x = 0, start_y = 0;
    int end_x = 0, end_y = 0;
    int inc_x = 0, inc_y = 0;

    void update() override;
};
