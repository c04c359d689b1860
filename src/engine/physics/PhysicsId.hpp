#pragma once
// The number a PhysicsWorld knows a collider or a body by (0: not registered). A copied component is
// a component of its own, so a copy starts unregistered instead of sharing the original's entry.

#include <cstdint>

namespace fw {

struct PhysicsId {
    std::uint64_t value = 0;

    PhysicsId() = default;
    PhysicsId(const PhysicsId&) {}
    PhysicsId& operator=(const PhysicsId&) { return *this; }
};

}  // namespace fw
