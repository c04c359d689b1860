/*
 * Runs the light as two states held in estado: changeSemaforo() begins the red phase, and
 * fixedUpdate() counts it down through RedCountdown and returns to green. Both changes call
 * setFrenando() and showFace(), which keeps the brakes and the picture in step with the state.
 * start() has to run first, because it hands the light to its straights and records the flare
 * height that showFace() builds on.
 */
#include "game/level/Semaforo.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/Animation.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/level/HighlightPlane.hpp"
#include "game/level/RedCountdown.hpp"
#include "game/level/SemaforoClicker.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/services/SoundManager.hpp"
#include "game/track/Railway_1x1.hpp"

namespace {

Railway_1x1* straightOf(const fw::Ref<fw::GameObject>& tramo) {
    return tramo ? tramo->getComponentInChildren<Railway_1x1>(true) : nullptr;
}

}  // namespace

void Semaforo::start() {
    for (const fw::Ref<fw::GameObject>* tramo : {&tramo1, &tramo2})
        if (Railway_1x1* via = straightOf(*tramo)) via->setSemaforo(this);
    fw::GameObject* parent = gameObject().parent();
    if (parent) {
        light_flare = parent->findChild("Traffic_light_01/light_flare");
        if (light_flare) light_start_pos = light_flare->position().y;
        if (fw::GameObject* plane = parent->findChild("hilight_plane"))
            high = plane->getComponent<HighlightPlane>();
    }
    if (high) high->setEnabled();
}

void Semaforo::changeSemaforo() {
    // A refused tap leaves time_remaining alone, so tapping cannot prolong the red, and it is not
    // counted.
    if (estado != SEMAFORO_VERDE) {
        if (high) high->setError();
        return;
    }
    ++WorldUpdater::num_clicks;
    if (high) high->setClick();
    time_remaining = RedCountdown::kSeconds;
    estado = SEMAFORO_ROJO;
    setFrenando(true);
    showFace(true);
}

void Semaforo::fixedUpdate() {
    if (estado != SEMAFORO_ROJO) return;
    if (!RedCountdown::step(time_remaining, static_cast<float>(engine().time().fixedDeltaTime()), high.get()))
        return;
    SoundManager::playSound(engine(), "greenlight_clip");
    estado = SEMAFORO_VERDE;
    setFrenando(false);
    showFace(false);
    // The last step leaves the plane disabled (0.02 s left gives floor(0.2) = 0, even), so green
    // has to enable it again.
    if (high) high->setEnabled();
}

void Semaforo::onTapReleased() {
    // Taps on the light itself bypass the tap area, so its arrow is dismissed from here.
    if (fw::GameObject* parent = gameObject().parent())
        if (SemaforoClicker* clicker = parent->getComponent<SemaforoClicker>()) clicker->stopFlecha();
    changeSemaforo();
}

void Semaforo::setFrenando(bool fr) {
    for (const fw::Ref<fw::GameObject>* tramo : {&tramo1, &tramo2})
        if (Railway_1x1* via = straightOf(*tramo)) via->setFrenando(fr);
}

void Semaforo::showFace(bool red) {
    if (light_flare) {
        if (fw::MeshRenderer* face = getComponent<fw::MeshRenderer>())
            face->material.setTexture("_MainTex", red ? textRojo : textGreen);
        fw::Vec3 at = light_flare->position();
        // Measured from the stored green height, not the present one, so changes do not add up: 3
        // goes to 5.4 and back to 3.
        at.y = light_start_pos + (red ? 2.4f : 0.0f);
        light_flare->setPosition(at);
        if (fw::MeshRenderer* flare = light_flare->getComponent<fw::MeshRenderer>())
            flare->material.setColor("_TintColor", red ? fw::Color{1, 0, 0, 1} : fw::Color{0, 1, 0, 1});
    } else if (fw::Animation* animation = getComponent<fw::Animation>()) {
        animation->play(red ? "idle" : "idle0");
    }
}
