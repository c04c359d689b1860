#pragma once
// A triangle mesh: a primitive named in the scene file, or a mesh built in code (`setMesh`), such as
// a track piece's own geometry. Static and trigger meshes use the triangles themselves; a mesh that
// moves with a Rigidbody on its own object is its convex hull (triangles against triangles give no
// contacts), as is any mesh marked `convex`.

#include "engine/physics/Collider.hpp"
#include "engine/render/Mesh.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace fw {

class MeshCollider : public Collider {
public:
    // "box", "plane", "cylinder" or "sphere" (Mesh::primitive); unused once `setMesh` gave a mesh.
    std::string mesh = "box";
    bool convex = false;

    // Collides with this mesh (object-local units, before the object's scale) from now on.
    void setMesh(Mesh triangles);
    // The triangles in use.
    const Mesh& triangles() const;

    ColliderShape shape() const override;

private:
    std::optional<Mesh> custom_;
    // The named primitive, built when first needed and again when the name changes.
    mutable std::string primitiveName_;
    mutable Mesh primitive_;
    mutable bool primitiveBuilt_ = false;
    mutable std::uint64_t version_ = 0;
};

}  // namespace fw
