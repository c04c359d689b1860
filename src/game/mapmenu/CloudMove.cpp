/*
 * Places a cloud at random in its box, then moves it along x by elapsed time.
 */
#include "game/mapmenu/CloudMove.hpp"

#include "engine/core/Engine.hpp"

void CloudMove::start() {
    fw::Random& random = engine().random();
    // Speed 2 with variation 0.25 gives a spread of 0.5, so 1.5 to 2.5.
    const float spread = speed_variation * speed;
    speed += random.range(-spread, spread);
    gameObject().setPosition({random.range(minx, maxx), random.range(miny, maxy), random.range(minz, maxz)});
}

void CloudMove::update() {
    fw::Vec3 p = gameObject().position();
    p.x += speed * static_cast<float>(engine().time().deltaTime());
    if (p.x > maxx) p.x = minx;
    gameObject().setPosition(p);
}
