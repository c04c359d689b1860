// The primitive meshes every scene can name: whole, and wound one way, so that the renderer may cull
// back faces one day without holes appearing.

#include "engine/render/Mesh.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

TEST(Mesh, PrimitivesAreWoundTheEngineWayWithNoDegenerateTriangles) {
    for (const char* name : {"box", "plane", "cylinder", "sphere"}) {
        const fw::Mesh mesh = fw::Mesh::primitive(name);
        ASSERT_FALSE(mesh.indices.empty()) << name;
        ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size()) << name;
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const fw::Vec3 a = mesh.positions.at(mesh.indices[t]);
            const fw::Vec3 b = mesh.positions.at(mesh.indices[t + 1]);
            const fw::Vec3 c = mesh.positions.at(mesh.indices[t + 2]);
            const fw::Vec3 cross = glm::cross(b - a, c - a);
            ASSERT_GT(glm::length(cross), 1e-7f) << name << ": triangle " << t / 3 << " has no area";
            // Counter-clockwise seen from outside in this left-handed, y-up world: the usual
            // (right-handed) cross product of the edges then points inwards, against the normal.
            const fw::Vec3 normal = mesh.normals[mesh.indices[t]] + mesh.normals[mesh.indices[t + 1]] +
                                    mesh.normals[mesh.indices[t + 2]];
            EXPECT_LT(glm::dot(cross, normal), 0) << name << ": triangle " << t / 3 << " faces inwards";
        }
    }
    EXPECT_TRUE(fw::Mesh::primitive("teapot").indices.empty());
}

}  // namespace
