/*
 * Copies the box's fields into a plain ColliderShape, with no scale applied.
 */
#include "engine/physics/BoxCollider.hpp"

namespace fw {

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

}  // namespace fw
