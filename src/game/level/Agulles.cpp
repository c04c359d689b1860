/*
 * Connects a lever to the switch piece found under `bifurcacion` and passes taps on to it.
 */
#include "game/level/Agulles.hpp"

#include "engine/core/GameObject.hpp"
#include "game/track/Railway_2x2_bifurc.hpp"

void Agulles::start() {
    // With no switch assigned or found, `bifurc_` stays empty and taps do nothing.
    if (!bifurcacion) return;
    bifurc_ = bifurcacion->getComponentInChildren<Railway_2x2_bifurc>(true);
    if (bifurc_) bifurc_->setPalanca(&gameObject());
}

void Agulles::onTapReleased() {
    if (bifurc_) bifurc_->changeState();
}
