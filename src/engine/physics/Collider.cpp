#include "engine/physics/Collider.hpp"

#include "engine/core/Engine.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace fw {

Rigidbody* Collider::attachedRigidbody() const {
    // A body on its way out no longer carries its colliders.
    // (Asked of every collider in every step: no list is made.)
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (const auto& component : o->components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && !body->destroyRequested())
                return body;
    return nullptr;
}

void Collider::awake() {
    if (PhysicsWorld* world = engine().physics()) world->addCollider(*this);
}

void Collider::onDestroy() {
    if (PhysicsWorld* world = engine().physics()) world->removeCollider(*this);
}

}  // namespace fw
