/*
 * Draws a tile as flat meshes chosen by the shape name. awake() turns the shape into centre lines
 * in the x, z plane, ribbon() widens those into bed and rails, and part() hangs each mesh on the
 * object as a coloured child. The pieces are stacked in small steps of height, from the plate at
 * 0.02 to the blade at 0.4, so the upper one shows. awake() looks at the shape, the plate colour
 * and the sibling components just once, so they must be set up before it runs.
 */
#include "game/maker/MakerTileModel.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/maker/BuildingStateChanger.hpp"
#include "game/maker/Track.hpp"

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Path = std::vector<fw::Vec2>;  // (x, z)

constexpr float kHalf = 7.5f;  // half a tile
constexpr float kPi = 3.14159265f;

Path line(fw::Vec2 from, fw::Vec2 to) {
    return {from, to};
}

// Angles are in radians from +x towards +z, and may run downwards. Both ends are included: 16
// steps give 17 points.
Path arc(fw::Vec2 centre, float radius, float from, float to, int steps = 16) {
    Path points;
    for (int i = 0; i <= steps; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        points.push_back(centre + radius * fw::Vec2(std::cos(a), std::sin(a)));
    }
    return points;
}

void triangle(fw::Mesh& mesh, fw::Vec3 a, fw::Vec3 b, fw::Vec3 c) {
    // Facing up, whichever way round the points came.
    if (fw::Mesh::facing(a, b, c, {0, 1, 0}) < 0) std::swap(b, c);
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (const fw::Vec3& p : {a, b, c}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back({0, 1, 0});
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
}

// A flat band `halfWidth` either side of the path shifted sideways by `offset`, at height y.
void ribbon(fw::Mesh& mesh, const Path& path, float offset, float halfWidth, float y) {
    std::vector<fw::Vec3> left, right;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // The direction at a point comes from its neighbours on both sides, or from the single one
        // at an end, so the band bends evenly round a curve. The path needs at least two differing
        // points, or normalize() gets a zero vector. For a path heading +z, side is -x.
        const fw::Vec2 ahead = path[std::min(i + 1, path.size() - 1)] - path[i == 0 ? 0 : i - 1];
        const fw::Vec2 side = glm::normalize(fw::Vec2(-ahead.y, ahead.x));
        const fw::Vec2 l = path[i] + side * (offset + halfWidth), r = path[i] + side * (offset - halfWidth);
        left.push_back({l.x, y, l.y});
        right.push_back({r.x, y, r.y});
    }
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        triangle(mesh, left[i], right[i], right[i + 1]);
        triangle(mesh, left[i], right[i + 1], left[i + 1]);
    }
}

void quad(fw::Mesh& mesh, fw::Vec2 centre, fw::Vec2 half, float y) {
    const fw::Vec3 a(centre.x - half.x, y, centre.y - half.y), b(centre.x + half.x, y, centre.y - half.y),
        c(centre.x + half.x, y, centre.y + half.y), d(centre.x - half.x, y, centre.y + half.y);
    triangle(mesh, a, b, c);
    triangle(mesh, a, c, d);
}

fw::Mesh rails(const std::vector<Path>& paths) {
    fw::Mesh mesh;
    for (const Path& p : paths)
        for (float side : {-1.5f, 1.5f}) ribbon(mesh, p, side, 0.22f, 0.3f);
    return mesh;
}

// The returned reference stays valid after the move: only the owning pointer changes hands.
fw::GameObject& part(fw::GameObject& owner, const std::string& name, fw::Mesh mesh, fw::Color color) {
    auto child = std::make_unique<fw::GameObject>(owner.engine(), name);
    fw::MeshRenderer& renderer = child->addComponent<fw::MeshRenderer>();
    renderer.meshData = std::make_shared<const fw::Mesh>(std::move(mesh));
    renderer.material.setColor("_Color", color);
    renderer.castShadows = false;
    return owner.addChild(std::move(child));
}

}  // namespace

void MakerTileModel::awake() {
    const Path alongZ = line({0, -kHalf}, {0, kHalf}), alongX = line({-kHalf, 0}, {kHalf, 0});
    std::vector<Path> main, branch;
    if (shape == "straight") {
        main = {alongZ};
    } else if (shape == "end") {
        main = {line({0, -kHalf}, {0, 1.5f})};
    } else if (shape == "curve") {
        // Centred on the tile's corner, so it meets both sides at their middles: angle pi gives
        // (0, 7.5), angle 1.5 pi gives (7.5, 0).
        main = {arc({kHalf, kHalf}, kHalf, kPi, 1.5f * kPi)};
    } else if (shape == "bifurc") {
        main = {alongZ};
        // Runs from (0, -7.5), the point where the straight also starts, to (7.5, 0).
        branch = {arc({kHalf, -kHalf}, kHalf, kPi, 0.5f * kPi)};
    } else if (shape == "cross") {
        main = {alongZ, alongX};
    } else {
        engine().log().error("MakerTileModel: unknown shape '" + shape + "'");
        // Leaves before any part is made, so an unknown shape shows nothing, not even the plate.
        return;
    }

    fw::GameObject& self = gameObject();
    fw::Mesh plate;
    quad(plate, {0, 0}, {kHalf - 0.3f, kHalf - 0.3f}, 0.02f);
    part(self, "plate", std::move(plate), plateColor);

    fw::Mesh bed;
    for (const Path& p : main) ribbon(bed, p, 0, 3.2f, 0.12f);
    // Raised 0.01 over the main bed, because the two overlap near the -z side and would flicker at
    // one height.
    for (const Path& p : branch) ribbon(bed, p, 0, 3.2f, 0.13f);
    // Carries the bed on under the buffer: the path stops at z = 1.5, and this piece covers z 1.3
    // to 3.1.
    if (shape == "end") quad(bed, {0, 2.2f}, {3.2f, 0.9f}, 0.12f);
    fw::GameObject& bedObject = part(self, "bed", std::move(bed), {0.55f, 0.47f, 0.38f, 1});
    if (Track* look = self.getComponent<Track>()) {
        // The bed has to be in the list before UpdateState runs, so that the first state can reach
        // it.
        look->objects.push_back(bedObject.getComponent<fw::MeshRenderer>());
        look->UpdateState(BuildingEditorState::Normal);
    }

    const fw::Color steel{0.25f, 0.26f, 0.29f, 1};
    fw::GameObject& mainRails = part(self, "rails", rails(main), steel);
    if (shape == "end") {
        fw::Mesh stop;
        quad(stop, {0, 2.2f}, {2.4f, 0.45f}, 0.35f);
        part(self, "buffer", std::move(stop), {0.78f, 0.16f, 0.12f, 1});
    }
    // Only this shape has a branch; the rest are complete here.
    if (shape != "bifurc") return;
    fw::GameObject& branchRails = part(self, "branch_rails", rails(branch), steel);
    fw::Mesh blade;
    quad(blade, {0.6f, -5.6f}, {0.5f, 1.6f}, 0.4f);
    fw::GameObject& bladeObject = part(self, "blade", std::move(blade), {0.95f, 0.78f, 0.20f, 1});
    if (auto* changer = self.getComponent<BuildingStateChanger>())
        changer->tracks = {&mainRails, &branchRails, &bladeObject};
}
