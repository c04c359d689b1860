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

namespace {

// Triangles of `mesh` that face the way their normals say, and the others.
std::pair<int, int> outwardAndInward(const fw::Mesh& mesh) {
    int outward = 0, inward = 0;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const fw::Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                       c = mesh.positions[mesh.indices[t + 2]];
        const fw::Vec3 n = mesh.normals[mesh.indices[t]];
        (glm::dot(glm::cross(b - a, c - a), n) < 0 ? outward : inward) += 1;
    }
    return {outward, inward};
}

TEST(Mesh, AppendingThroughAMirrorKeepsTrianglesFacingOutwards) {
    for (const fw::Vec3 scale :
         {fw::Vec3(-1, 1, 1), fw::Vec3(1, -2, 1), fw::Vec3(-1, -1, -1), fw::Vec3(2, 1, 3)}) {
        SCOPED_TRACE(testing::Message() << scale.x << " " << scale.y << " " << scale.z);
        fw::Mesh model;
        model.append(fw::Mesh::box(), glm::scale(fw::Mat4(1), scale));
        EXPECT_EQ(outwardAndInward(model), std::make_pair(12, 0));
    }
}

TEST(Mesh, ASheetJoinsAClosedModelAsTwoSheetsBackToBack) {
    fw::Mesh model;
    model.append(fw::Mesh::box(), fw::Mat4(1));
    model.append(fw::Mesh::plane(), glm::translate(fw::Mat4(1), fw::Vec3(0, 2, 0)));
    EXPECT_FALSE(model.doubleSided);
    EXPECT_EQ(outwardAndInward(model), std::make_pair(12 + 4, 0));
    // The back sheet's normals point down, so its side is lit as seen from below.
    int down = 0;
    for (std::size_t i = 24; i < model.normals.size(); ++i) down += model.normals[i].y < -0.99f;
    EXPECT_EQ(down, 4);
    // Into a sheet it stays one sheet.
    fw::Mesh sheet = fw::Mesh::plane();
    sheet.append(fw::Mesh::plane(), glm::translate(fw::Mat4(1), fw::Vec3(1, 0, 0)));
    EXPECT_TRUE(sheet.doubleSided);
    EXPECT_EQ(sheet.indices.size(), 12u);
}

}  // namespace
