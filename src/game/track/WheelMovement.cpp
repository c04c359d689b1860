#include "game/track/WheelMovement.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

void WheelMovement::start() {
    if (!is_wagon && biela_br_rot && piston) {
        biela_rot_length = glm::distance(biela_br_rot->position(), piston->position());
        piston_y = piston->position().y;
    }
    if (!is_wagon) {
        if (fw::GameObject* copy = engine().instantiate("SparksParticles", &gameObject())) {
            const fw::Vec3 at = wheel_fr ? wheel_fr->localPosition() : fw::Vec3(0, 0, 0);
            copy->setLocalPosition(at + fw::Vec3(0, 0, -1));
            sparks = copy->getComponentInChildren<fw::ParticleSystem>(true);
        }
    }
    if (inverse_movement) inverter_factor = -1;
    last_position = gameObject().position();
}

void WheelMovement::update() {
    // A wheel rolls by the ground it covered: the way this side moved since the last frame, not the
    // speed times a frame step, which turned the wheels at another rate than the train ran whenever
    // the train's own step and the frame's differ (60 % of it at 30 frames a second). A jump of more
    // than a cell (a portal, a teleport) rolls nothing; a vehicle at rest (derailed ones included)
    // keeps its wheels still.
    const fw::Vec3 here = gameObject().position();
    float travelled = glm::distance(here, last_position);
    last_position = here;
    if (linear_speed == 0 || travelled > kMaxRollPerFrame) travelled = 0;
    const float a = inverter_factor * (linear_speed < 0 ? -travelled : travelled) * wheel_radius;
    const fw::Quat turn = glm::angleAxis(a / 57.29578f, fw::Vec3(1, 0, 0));  // about the wheel's own x
    for (fw::GameObject* wheel : {wheel_br.get(), wheel_fr.get()})
        if (wheel) wheel->setLocalRotation(wheel->localRotation() * turn);
    if (is_wagon) return;

    if (biela_br && biela_br_anchor) biela_br->setPosition(biela_br_anchor->position());
    if (biela_br_rot && biela_br_rot_anchor) {
        biela_br_rot->setPosition(biela_br_rot_anchor->position());
        biela_rot_y = biela_br_rot->position().y;
        const float q = biela_rot_length > 0
                            ? std::clamp(-(biela_rot_y - piston_y) / biela_rot_length, -1.0f, 1.0f)
                            : 0.0f;
        biela_br_rot->setLocalEulerAngles({std::asin(q) * 57.29578f + 90, 0, 0});
    }
    if (piston && piston_anchor) {
        const fw::Vec3 anchor = piston_anchor->position();
        piston->setPosition({anchor.x, piston_y, anchor.z});
    }
}

void WheelMovement::GoSparks() {
    if (fw::ParticleSystem* effect = sparks.get()) {
        effect->stop(true);
        effect->play();
    }
}

void WheelMovement::Burn() {
    for (fw::GameObject* wheel : {wheel_fr.get(), wheel_br.get()}) {
        if (!wheel) continue;
        fw::MeshRenderer* renderer = wheel->getComponent<fw::MeshRenderer>();
        if (!renderer) continue;
        for (int i = 0; i < renderer->materialCount(); ++i)
            renderer->materialAt(i)->setTexture("_MainTex", "train_df_burn");
    }
}
