/*
 * Enters the body into the physics world on awake and removes it on destroy, whenever the engine
 * has one.
 */
#include "engine/physics/Rigidbody.hpp"

#include "engine/core/Engine.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace fw {

void Rigidbody::awake() {
    if (PhysicsWorld* world = engine().physics()) world->addBody(*this);
}

void Rigidbody::onDestroy() {
    if (PhysicsWorld* world = engine().physics()) world->removeBody(*this);
}

}  // namespace fw
