#pragma once
// A box, axis-aligned in its object's local space.

#include "engine/physics/Collider.hpp"

namespace fw {

class BoxCollider : public Collider {
public:
    Vec3 center{0, 0, 0};  // local units, before the object's scale
    Vec3 size{1, 1, 1};    // edge lengths, local units before the object's scale

    ColliderShape shape() const override;
};

}  // namespace fw
