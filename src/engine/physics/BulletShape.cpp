#include "engine/physics/BulletShape.hpp"

#include "engine/render/Mesh.hpp"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <algorithm>

namespace fw {

namespace {

btVector3 toBullet(Vec3 v) {
    return {v.x, v.y, v.z};
}

}  // namespace

BulletShape::BulletShape(const ColliderShape& shape, Vec3 scale, bool convexOnly) {
    scale = glm::abs(scale);
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            const Vec3 half = glm::abs(shape.size) * scale * 0.5f;
            auto box = std::make_unique<btBoxShape>(toBullet(half));
            // Bullet keeps its margin inside the box; a box thinner than twice the margin would turn
            // inside out, so thin boxes (bogies, floor plates) get a smaller one.
            const float smallest = std::min({half.x, half.y, half.z});
            if (smallest < 2 * box->getMargin()) box->setMargin(smallest * 0.25f);
            // Faces, not just corners, against triangles: a box landing flat on a mesh stays flat
            // instead of being turned by one corner contact after another.
            box->initializePolyhedralFeatures();
            shape_ = std::move(box);
            offset_ = shape.center * scale;
            break;
        }
        case ColliderShape::Kind::Sphere: {
            const float largest = std::max({scale.x, scale.y, scale.z});
            shape_ = std::make_unique<btSphereShape>(std::abs(shape.radius) * largest);
            offset_ = shape.center * scale;
            break;
        }
        case ColliderShape::Kind::Mesh: {
            const Mesh* mesh = shape.mesh;
            if (!mesh || mesh->indices.size() < 3) {
                shape_ = std::make_unique<btCompoundShape>();  // nothing to touch
                break;
            }
            if (shape.convex || convexOnly) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (Vec3 p : mesh->positions) hull->addPoint(toBullet(p * scale), false);
                hull->recalcLocalAabb();
                hull->initializePolyhedralFeatures();
                shape_ = std::move(hull);
                break;
            }
            // A triangle naming a corner the mesh does not have is left out rather than read past
            // the end of the corners.
            triangles_ = std::make_unique<btTriangleMesh>();
            const std::size_t corners = mesh->positions.size();
            for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
                const std::uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
                if (a >= corners || b >= corners || c >= corners) continue;
                triangles_->addTriangle(toBullet(mesh->positions[a] * scale),
                                        toBullet(mesh->positions[b] * scale),
                                        toBullet(mesh->positions[c] * scale));
            }
            if (triangles_->getNumTriangles() == 0) {
                triangles_.reset();
                shape_ = std::make_unique<btCompoundShape>();
                break;
            }
            shape_ = std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true);
            break;
        }
    }
}

}  // namespace fw
