#pragma once
// A body the physics world moves: gravity, velocity, and pushes from what it touches. Its pose is
// written back to its object after every fixed step; setting the object's transform from code moves
// the body there (its velocity is kept).
//
// A kinematic body is the other way round: it goes wherever its object is put (a train on its track)
// and pushes dynamic bodies out of its way without being pushed; it still reports contacts and
// triggers. A velocity given to a kinematic body is kept and taken up when it is released
// (`isKinematic` = false), so "gravity on, velocity v, release" works in any order.
//
// The colliders on the body's own object make up its shape (triggers excepted: they only follow);
// colliders on descendants without a body of their own move with it and never touch it. A body with
// no collider still falls. A body cannot be switched off: `enabled` is ignored; hide its object or
// make it kinematic instead.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/PhysicsId.hpp"

namespace fw {

class Rigidbody : public Component {
public:
    float mass = 1;          // any consistent unit; at least 1e-7 (smaller values are taken as that)
    bool useGravity = true;  // the world's gravity, 9.81 units per second squared downwards
    bool isKinematic = false;

    // Units per second, world axes.
    Vec3 velocity() const { return velocity_; }
    void setVelocity(Vec3 velocity) { velocity_ = velocity; }
    // Radians per second about world axes, turning as glm::angleAxis does.
    Vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(Vec3 velocity) { angularVelocity_ = velocity; }

    void awake() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    PhysicsId id_;
};

}  // namespace fw
