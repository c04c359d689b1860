/*
 * Lays a flat field under the whole map and draws the tile lines as one mesh on a child object.
 * awake() creates both renderers and builds the lines at the minimum width. From then on update()
 * asks lineWidthFor() what the main camera's view calls for, and buildLines() replaces the mesh
 * once that differs enough from lineWidth_, the width last built.
 */
#include "game/maker/MakerGroundGrid.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/maker/Map.hpp"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

void MakerGroundGrid::awake() {
    const float width = Map::size_x * Map::grid_size_x, depth = Map::size_z * Map::grid_size_z;
    fw::Mesh field = fw::Mesh::plane();
    // The 0.5 shift puts the plane's corner at the origin, so the field covers 0 to 27 x 15 = 405
    // both ways. It lies 0.02 below the lines, so the surfaces do not coincide.
    for (fw::Vec3& p : field.positions) p = {(p.x + 0.5f) * width, -0.05f, (p.z + 0.5f) * depth};

    fw::MeshRenderer& renderer = gameObject().addComponent<fw::MeshRenderer>();
    renderer.meshData = std::make_shared<const fw::Mesh>(std::move(field));
    renderer.material.setColor("_Color", {0.36f, 0.50f, 0.32f, 1});
    renderer.castShadows = false;
    auto grid = std::make_unique<fw::GameObject>(engine(), "grid");
    // The pointer outlives the move below, which passes on ownership without relocating the
    // object.
    lines_ = &grid->addComponent<fw::MeshRenderer>();
    lines_->material.setColor("_Color", {0.27f, 0.38f, 0.25f, 1});
    lines_->castShadows = false;
    gameObject().addChild(std::move(grid));
    buildLines(MIN_LINE_WIDTH);
}

void MakerGroundGrid::update() {
    const float wanted = lineWidthFor(engine().screenHeight());
    // Rebuilt only when the zoom has changed it noticeably: 56 strips, cheap, but not every frame.
    if (std::abs(wanted - lineWidth_) > 0.1f * lineWidth_) buildLines(wanted);
}

float MakerGroundGrid::lineWidthFor(int screenHeight) const {
    const fw::GameObject* object = engine().find("Main Camera");
    const fw::Camera* camera = object ? object->getComponent<fw::Camera>() : nullptr;
    if (!camera || screenHeight <= 0) return MIN_LINE_WIDTH;
    // The distance along the view to the ground, and the world size of one pixel there.
    const float down = std::max(0.1f, -object->forward().y);
    // Slant distance to the ground: height 100 with forward.y at -0.5 gives 200. The 0.1 floor
    // caps it at ten times the height when the view is nearly level.
    const float distance = std::max(0.0f, object->position().y) / down;
    const float aspect = static_cast<float>(engine().screenWidth()) / static_cast<float>(screenHeight);
    // At distance 200, a 60 degree field over 1080 pixels gives about 0.21 units a pixel, hence
    // lines about 0.43 wide.
    const float pixel = 2 * distance * std::tan(glm::radians(camera->verticalFieldOfView(aspect)) / 2) /
                        static_cast<float>(screenHeight);
    return std::max(MIN_LINE_WIDTH, LINE_PIXELS * pixel);
}

void MakerGroundGrid::buildLines(float lineWidth) {
    const float width = Map::size_x * Map::grid_size_x, depth = Map::size_z * Map::grid_size_z;
    const fw::Mat4 identity(1);
    fw::Mesh lines;
    const fw::Mesh plane = fw::Mesh::plane();
    const auto strip = [&](fw::Vec3 centre, fw::Vec3 size) {
        fw::Mesh piece = plane;
        for (fw::Vec3& p : piece.positions) p = centre + p * size;
        lines.append(piece, identity);
    };
    // 27 tiles have 28 edges, hence <=. The extra lineWidth in the length fills the outer corners.
    for (int i = 0; i <= Map::size_x; ++i)
        strip({i * Map::grid_size_x, -0.03f, depth / 2}, {lineWidth, 1, depth + lineWidth});
    for (int i = 0; i <= Map::size_z; ++i)
        strip({width / 2, -0.03f, i * Map::grid_size_z}, {width + lineWidth, 1, lineWidth});
    lines_->meshData = std::make_shared<const fw::Mesh>(std::move(lines));
    lineWidth_ = lineWidth;
}
