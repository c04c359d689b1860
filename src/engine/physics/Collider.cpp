#include "engine/physics/Collider.hpp"

#include "engine/core/Engine.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace fw {

Rigidbody* Collider::attachedRigidbody() const {
    // A body on its way out no longer carries its colliders.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (Rigidbody* body : o->getComponents<Rigidbody>())
            if (!body->destroyRequested()) return body;
    return nullptr;
}

void Collider::awake() {
    if (PhysicsWorld* world = engine().physics()) world->addCollider(*this);
}

void Collider::onDestroy() {
    if (PhysicsWorld* world = engine().physics()) world->removeCollider(*this);
}

}  // namespace fw
