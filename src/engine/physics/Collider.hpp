#pragma once
// The base of every collider: the shape an object has for contacts, trigger volumes and taps.
// A collider moves with its attached body, the Rigidbody on its object or on the nearest ancestor
// that has one; a collider with none is static. Either way it follows its object's world transform,
// scale included. It takes part while it is enabled and its object is shown. Who is told about what
// is set out at the top of PhysicsWorld.hpp.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/ColliderShape.hpp"
#include "engine/physics/PhysicsId.hpp"

#include <cstdint>

namespace fw {

class Rigidbody;

class Collider : public Component {
public:
    // A trigger volume reports what enters and leaves it and never pushes anything.
    bool isTrigger = false;
    // A tap area: only rays find it (the picker's, for a player's tap). It meets no other collider,
    // so it reports nothing and costs nothing in the physics step, however many pieces a level has.
    bool tapOnly = false;

    // The body this collider moves with, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The shape in the object's local space, before its scale.
    virtual ColliderShape shape() const = 0;

    void awake() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    PhysicsId id_;
    // The last answer of attachedRigidbody and the tree it was found in.
    mutable Ref<Rigidbody> body_;
    mutable std::uint64_t bodyFoundAt_ = ~std::uint64_t{0};
};

}  // namespace fw
