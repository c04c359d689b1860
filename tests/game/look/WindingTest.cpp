// The renderer leaves out the faces a closed model turns away from the eye. That only works if every
// model the game builds winds its triangles the engine's way (counter-clockwise seen from outside),
// including the parts placed by mirroring transforms; a triangle wound the other way is a hole in
// the window. So every template, on every era's board with its scenery, is built and each of its
// triangles held against the normals it carries.

#include "app/GalleryPrefabSheets.hpp"
#include "app/GameRuntime.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/look/EraStyle.hpp"
#include "game/scenery/Diorama.hpp"
#include "game/track/ViasIndex.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <glm/geometric.hpp>

#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string pathOf(const fw::GameObject& object) {
    std::string path = object.name();
    for (const fw::GameObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// The triangles of `mesh` whose winding disagrees with their normals (none for a sheet, which is
// drawn from both sides).
int inwardTriangles(const fw::Mesh& mesh) {
    if (mesh.doubleSided) return 0;
    int inward = 0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const fw::Vec3 a = mesh.positions.at(mesh.indices[t]);
        const fw::Vec3 b = mesh.positions.at(mesh.indices[t + 1]);
        const fw::Vec3 c = mesh.positions.at(mesh.indices[t + 2]);
        const fw::Vec3 cross = glm::cross(b - a, c - a);
        if (glm::length(cross) < 1e-6f) continue;  // no area, nothing drawn either way
        const fw::Vec3 normal = mesh.normals.at(mesh.indices[t]) + mesh.normals.at(mesh.indices[t + 1]) +
                                mesh.normals.at(mesh.indices[t + 2]);
        // Left-handed and y up: the usual cross product of a front face's edges points inwards.
        if (glm::dot(cross, normal) > 0) ++inward;
    }
    return inward;
}

TEST(Winding, EveryModelOfEveryTemplateAndBoardFacesOutwardsInEveryEra) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("ferrowick-winding-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    {
        RuntimeOptions options;
        options.assets = FERROWICK_ASSET_DIR;
        options.dataDir = data;
        GameRuntime runtime(options);
        fw::Engine& engine = runtime.engine();
        engine.log().setEcho(false);
        const std::vector<std::string> names = GalleryPrefabSheets::templates(FERROWICK_ASSET_DIR);
        ASSERT_GT(names.size(), 30u);
        std::set<std::string> checked;
        for (Era era : {Era::Industrial, Era::FarWest, Era::Modern, Era::Future}) {
            SCOPED_TRACE(EraStyle::name(era));
            ViasIndex::clearInstance();
            engine.replaceScene(std::make_unique<fw::Scene>("winding", -1));
            auto board = std::make_unique<fw::GameObject>(engine, "diorama");
            Diorama& diorama = board->addComponent<Diorama>();
            diorama.style = EraStyle::name(era);
            diorama.size = {160, 160};
            board->setPosition({0, 3.7f, 0});
            engine.activeScene().addRoot(std::move(board));
            float x = -70;
            for (const std::string& name : names) {
                engine.instantiate(name, {x, 0, 0}, fw::Quat(1, 0, 0, 0));
                x += 12;
            }
            engine.time().setTimeScale(0);
            runtime.frame(1.0 / 60);
            int meshes = 0;
            for (fw::MeshRenderer* r : engine.findObjectsOfType<fw::MeshRenderer>()) {
                const fw::Mesh mesh = r->meshData ? *r->meshData : fw::Mesh::primitive(r->mesh);
                if (mesh.indices.empty()) continue;
                ++meshes;
                checked.insert(r->gameObject().name());
                EXPECT_EQ(inwardTriangles(mesh), 0)
                    << pathOf(r->gameObject()) << ": triangles wound inwards, of " << mesh.indices.size() / 3;
            }
            EXPECT_GT(meshes, 200);
        }
        // Some of what must be among them: a train, the track, a station, the scenery.
        for (const char* name : {"body_dark", "rails", "sleepers"}) EXPECT_TRUE(checked.count(name)) << name;
    }
    ViasIndex::clearInstance();
    std::filesystem::remove_all(data);
}

}  // namespace
