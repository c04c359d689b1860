#include "engine/physics/Collider.hpp"

#include "engine/core/Engine.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace fw {

Rigidbody* Collider::attachedRigidbody() const {
    // Asked of every collider in every step, and the answer only changes with the tree.
    const std::uint64_t tree = engine().treeVersion();
    if (bodyFoundAt_ == tree) return body_.get();
    bodyFoundAt_ = tree;
    body_ = nullptr;
    // A body on its way out no longer carries its colliders.
    for (const GameObject* o = &gameObject(); o && !body_; o = o->parent())
        for (const auto& component : o->components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && !body->destroyRequested()) {
                body_ = body;
                break;
            }
    return body_.get();
}

void Collider::awake() {
    if (PhysicsWorld* world = engine().physics()) world->addCollider(*this);
}

void Collider::onDestroy() {
    if (PhysicsWorld* world = engine().physics()) world->removeCollider(*this);
}

}  // namespace fw
