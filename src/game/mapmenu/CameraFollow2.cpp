/*
 * Measures the offset from the anchor at start, replacing any preset value, and reapplies it each
 * update.
 */
#include "game/mapmenu/CameraFollow2.hpp"

#include "engine/core/GameObject.hpp"

void CameraFollow2::start() {
    if (anchor) offset = gameObject().position() - anchor->position();
}

void CameraFollow2::update() {
    if (anchor) gameObject().setPosition(anchor->position() + offset);
}
