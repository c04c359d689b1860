/*
 * Serves the mesh set in code, or else a named primitive kept until its name changes, and raises
 * `version_` with each replacement.
 */
#include "engine/physics/MeshCollider.hpp"

namespace fw {

void MeshCollider::setMesh(Mesh triangles) {
    custom_ = std::move(triangles);
    ++version_;
}

const Mesh& MeshCollider::triangles() const {
    if (custom_) return *custom_;
    if (!primitiveBuilt_ || primitiveName_ != mesh) {
        primitiveName_ = mesh;
        primitive_ = Mesh::primitive(mesh);
        primitiveBuilt_ = true;
        ++version_;
    }
    return primitive_;
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    // Must come before `version_` is read, since triangles() may rebuild the primitive and raise
    // it.
    s.mesh = &triangles();
    s.meshVersion = version_;
    s.convex = convex;
    return s;
}

}  // namespace fw
