/*
 * Switches a light's picture, glow colour and glow height together. Either renderer may be
 * missing, and the other is still updated. awake records the glow's starting height.
 */
#include "game/mapmenu/SemaforoSwitcher.hpp"

#include "engine/core/GameObject.hpp"

void SemaforoSwitcher::awake() {
    if (light_flare) light_start_pos = light_flare->gameObject().position().y;
}

void SemaforoSwitcher::setSemaforoColor(const std::string& tex, fw::Color colour, float posy) {
    if (semaforo) semaforo->material.setTexture("_MainTex", tex);
    if (!light_flare) return;
    light_flare->material.setColor("_TintColor", colour);
    fw::GameObject& glow = light_flare->gameObject();
    const fw::Vec3 p = glow.position();
    glow.setPosition({p.x, posy, p.z});
}
