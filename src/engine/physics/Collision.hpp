#pragma once
// What a contact tells each of the two colliders that touched (onCollisionEnter). It lives only for
// the call: keep a Ref<Collider> to hold on to the other collider.

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Collider.hpp"

namespace fw {

struct Collision {
    Collider& collider;  // the other collider
    Vec3 point;          // where they touch, world units
    Vec3 normal;         // unit length, from the other collider towards this one

    // The other collider's object, with its name, tag and parent.
    GameObject& gameObject() const { return collider.gameObject(); }
};

}  // namespace fw
