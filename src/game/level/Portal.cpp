/*
 * Moves each arriving train, wagons included, to the partner portal.
 */
#include "game/level/Portal.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "game/services/PlayerSoundManager.hpp"
#include "game/track/TrainMovement.hpp"

void Portal::start() {
    soundManager = getComponent<PlayerSoundManager>();
}

void Portal::onTriggerEnter(fw::Collider& other) {
    // With no partner set, trains pass through untouched.
    if (!other.gameObject().compareTag("Player") || !remote_portal) return;
    TrainMovement* train = other.gameObject().getComponent<TrainMovement>();
    if (!train) return;
    const fw::GameObject& partner = remote_portal->gameObject();
    // The train leaves at the partner's heading plus a quarter turn, so a partner at 90 degrees
    // sends it off at 180.
    train->jump(partner.position() + fw::Vec3(0, kLift, 0), partner.heading() + 90);
    if (soundManager) soundManager->playSound("teleport");
}
