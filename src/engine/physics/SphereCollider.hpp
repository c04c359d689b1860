#pragma once
// A sphere. Under a non-uniform scale it stays round, with the radius scaled by the largest factor.

#include "engine/physics/Collider.hpp"

namespace fw {

class SphereCollider : public Collider {
public:
    Vec3 center{0, 0, 0};  // local units, before the object's scale
    float radius = 0.5f;   // local units, before the object's scale

    ColliderShape shape() const override;
};

}  // namespace fw
