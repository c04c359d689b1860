/*
 * Raises and lowers one flag as colliders on objects tagged "car" enter and leave the trigger.
 */
#include "game/track/Parachoques.hpp"

#include "engine/physics/Collider.hpp"

void Parachoques::start() {
    chocando = false;
}

void Parachoques::onTriggerEnter(fw::Collider& other) {
    if (other.gameObject().compareTag("car")) chocando = true;
}

void Parachoques::onTriggerExit(fw::Collider& other) {
    if (other.gameObject().compareTag("car")) chocando = false;
}
