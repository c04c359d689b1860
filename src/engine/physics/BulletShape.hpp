#pragma once
// A Bullet shape built from a collider's shape at its object's scale, and what it needs to stay
// valid (a mesh's triangles). Used by PhysicsWorld only; no other part of the engine sees Bullet.

#include "engine/core/Math.hpp"
#include "engine/physics/ColliderShape.hpp"

#include <btBulletCollisionCommon.h>

#include <memory>

namespace fw {

class BulletShape {
public:
    // `scale` is the object's world scale (its absolute value is used); `convexOnly` asks for a mesh's
    // convex hull whatever the collider says.
    BulletShape(const ColliderShape& shape, Vec3 scale, bool convexOnly);
    BulletShape(const BulletShape&) = delete;
    BulletShape& operator=(const BulletShape&) = delete;

    btCollisionShape* get() const { return shape_.get(); }
    // Where the shape's centre sits in its object's frame (rotated with the object, not scaled).
    Vec3 offset() const { return offset_; }

private:
    std::unique_ptr<btTriangleMesh> triangles_;
    std::unique_ptr<btCollisionShape> shape_;
    Vec3 offset_{0, 0, 0};
};

}  // namespace fw
