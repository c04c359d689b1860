/*
 * Remembers where the pointer went down and, on its release, compares the two points and moves the
 * object at once, in x or z depending on its heading.
 */
#include "game/track/TrainJump.hpp"

#include "engine/core/Engine.hpp"

#include <cmath>
#include <cstdlib>

void TrainJump::update() {
    const fw::Input& input = engine().input();
    if (input.pointerDown()) {
        start_x = static_cast<int>(input.pointerPosition().x);
        start_y = static_cast<int>(input.pointerPosition().y);
    }
    if (!input.pointerUp()) return;
    end_x = static_cast<int>(input.pointerPosition().x);
    end_y = static_cast<int>(input.pointerPosition().y);
    inc_x = end_x - start_x;
    inc_y = end_y - start_y;
    // Ties stop here too, so a plain tap (0 by 0) moves nothing and inc_x is never 0 below.
    if (std::abs(inc_y) >= std::abs(inc_x)) return;

    // Whole degrees, cut rather than rounded: 90.7 counts as 90.
    const int heading = (static_cast<int>(gameObject().heading()) % 360 + 360) % 360;
    const bool left = inc_x <= 0;
    fw::Vec3 shift(0, 0, 0);
    switch (heading) {
        case 0:
            shift.x = left ? -3 : 3;
            break;
        case 180:
            shift.x = left ? 3 : -3;
            break;
        case 90:
            shift.z = left ? 3 : -3;
            break;
        case 270:
            shift.z = left ? -3 : 3;
            break;
        default:
            return;
    }
    gameObject().translate(shift);
}
