/*
 * Requests the splash scene once; later updates stop at the flag.
 */
#include "game/startup/ResolutionChanger.hpp"

#include "engine/core/Engine.hpp"

void ResolutionChanger::update() {
    if (started) return;
    engine().loadScene("splashscreen");
    started = true;
}
