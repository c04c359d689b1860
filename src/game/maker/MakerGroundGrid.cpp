/*
 * Builds two flat meshes once, on awake: a field as large as the whole map and, on a child object,
 * the lines between its tiles. Sizes come from Map's constants, so both follow a change there.
 */
#include "game/maker/MakerGroundGrid.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/maker/Map.hpp"

#include <memory>

void MakerGroundGrid::awake() {
    const float width = Map::size_x * Map::grid_size_x, depth = Map::size_z * Map::grid_size_z;
    const fw::Mat4 identity(1);
    fw::Mesh field = fw::Mesh::plane();
    // The half-unit shift puts the plane's corner at the origin, where tile (0, 0) starts; 27
    // tiles of 15 then make it 405 long.
    for (fw::Vec3& p : field.positions) p = {(p.x + 0.5f) * width, -0.05f, (p.z + 0.5f) * depth};
    fw::Mesh lines;
    const fw::Mesh plane = fw::Mesh::plane();
    const auto strip = [&](fw::Vec3 centre, fw::Vec3 size) {
        fw::Mesh piece = plane;
        for (fw::Vec3& p : piece.positions) p = centre + p * size;
        lines.append(piece, identity);
    };
    // Inclusive, as 27 tiles need 28 lines to close the far edge. Lines lie 0.02 above the field
    // so the two do not flicker.
    for (int i = 0; i <= Map::size_x; ++i)
        strip({i * Map::grid_size_x, -0.03f, depth / 2}, {0.25f, 1, depth});
    for (int i = 0; i <= Map::size_z; ++i)
        strip({width / 2, -0.03f, i * Map::grid_size_z}, {width, 1, 0.25f});

    fw::MeshRenderer& renderer = gameObject().addComponent<fw::MeshRenderer>();
    renderer.meshData = std::make_shared<const fw::Mesh>(std::move(field));
    renderer.material.setColor("_Color", {0.36f, 0.50f, 0.32f, 1});
    renderer.castShadows = false;
    auto grid = std::make_unique<fw::GameObject>(engine(), "grid");
    fw::MeshRenderer& gridRenderer = grid->addComponent<fw::MeshRenderer>();
    gridRenderer.meshData = std::make_shared<const fw::Mesh>(std::move(lines));
    gridRenderer.material.setColor("_Color", {0.27f, 0.38f, 0.25f, 1});
    gridRenderer.castShadows = false;
    gameObject().addChild(std::move(grid));
}
