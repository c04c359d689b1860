#pragma once
// The nearest collider a ray met.

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/Collider.hpp"

namespace fw {

struct RaycastHit {
    Ref<Collider> collider;
    Vec3 point;      // world units
    Vec3 normal;     // unit length, the surface's outward normal at `point`
    float distance;  // from the ray's origin, world units
};

}  // namespace fw
