/*
 * Hands physics the sphere's local centre and radius, with no scale applied.
 */
#include "engine/physics/SphereCollider.hpp"

namespace fw {

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

}  // namespace fw
