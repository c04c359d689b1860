/*
 * Passes taps on the area around a traffic light to the light itself and runs the arrow that
 * teaches the player to tap there. start() arms the arrow, onGUI() shows it once due, and
 * DoOnMouseUp() ends it after an allowed tap.
 */
#include "game/level/SemaforoClicker.hpp"

#include "engine/core/Engine.hpp"
#include "game/level/HighlightPlane.hpp"
#include "game/level/Semaforo.hpp"
#include "game/level/WorldUpdater.hpp"

void SemaforoClicker::start() {
    if (!showFlecha) return;
    prepareFlecha(engine());
    showing_flecha = true;
    start_time = static_cast<float>(engine().time().time());
}

void SemaforoClicker::onGUI() {
    if (!showFlecha || !showing_flecha || engine().time().timeScale() <= 0 || !flechaDue(engine())) return;
    passFlecha(engine(), gameObject().position(), 1.0f, "TUTORIAL_SEMAF");
}

void SemaforoClicker::stopFlecha() {
    showing_flecha = false;
    WorldUpdater::destroyTutorial();
}

void SemaforoClicker::onTapReleased() {
    DoOnMouseUp();
}

void SemaforoClicker::DoOnMouseUp() {
    // The check has to be made here, because the light itself accepts taps at any time.
    if (!WorldUpdater::tapAllowed(engine().time())) {
        // Refused (before the start, while paused): the player still sees and hears that it was.
        if (fw::GameObject* plane = gameObject().findChild("hilight_plane"))
            if (HighlightPlane* high = plane->getComponent<HighlightPlane>()) high->setError();
        return;
    }
    if (fw::GameObject* light = gameObject().findChild("Traffic_light_01"))
        if (Semaforo* semaforo = light->getComponent<Semaforo>()) semaforo->onTapReleased();
    // Reached even if the light refuses the tap because it is already red.
    stopFlecha();
}
