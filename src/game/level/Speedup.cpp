/*
 * Switches the push of its straights by trigger and tap: entering arms the pad, a tap writes the
 * brake fields, leaving clears them. hay_train is a flag, not a count, so one vehicle's exit
 * disarms the pad until another enters.
 */
#include "game/level/Speedup.hpp"

#include "engine/physics/Collider.hpp"
#include "game/level/HighlightPlane.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/track/Railway_1x1.hpp"

void Speedup::start() {
    setAceleracion(false);
    if (high) high->setDisabled();
}

void Speedup::onTriggerEnter(fw::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (high) high->setEnabled();
    hay_train = true;
}

void Speedup::onTriggerExit(fw::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (high) high->setDisabled();
    hay_train = false;
    setAceleracion(false);
}

void Speedup::onTapReleased() {
    DoOnMouseUp();
}

void Speedup::DoOnMouseUp() {
    // Refused before the click count changes, so a tap on an empty pad costs nothing.
    if (!hay_train) {
        if (high) high->setError();
        return;
    }
    ++WorldUpdater::num_clicks;
    setAceleracion(true);
    if (high) high->setClick();
}

void Speedup::setAceleracion(bool fr) {
    // Straight onto the fields: the bogies already on them keep what they took.
    for (const fw::Ref<Railway_1x1>& via : vias)
        if (via) {
            via->frenando = fr;
            via->velocidadFrenado = speed;
        }
}
