/*
 * Gives a ComponentRegistry the text name of each physics component type and the members reachable
 * under it. The three concrete colliders name Collider in a fields call instead of repeating
 * isTrigger and tapOnly, while Rigidbody stands on its own.
 */
#include "engine/physics/PhysicsComponents.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/scene/ComponentRegistry.hpp"

namespace fw {

void registerPhysicsComponents(ComponentRegistry& registry) {
    // The text names are separate from the C++ names, so renaming a member here does not change
    // its string.
    registry.add<Collider>("Collider")
        .field("isTrigger", &Collider::isTrigger)
        .field("tapOnly", &Collider::tapOnly);
    registry.add<BoxCollider>("BoxCollider")
        .fields<Collider>()
        .field("center", &BoxCollider::center)
        .field("size", &BoxCollider::size);
    registry.add<SphereCollider>("SphereCollider")
        .fields<Collider>()
        .field("center", &SphereCollider::center)
        .field("radius", &SphereCollider::radius);
    registry.add<MeshCollider>("MeshCollider")
        .fields<Collider>()
        .field("mesh", &MeshCollider::mesh)
        .field("convex", &MeshCollider::convex);
    registry.add<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic);
}

}  // namespace fw
