#include "game/scenery/Diorama.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/look/ModelKit.hpp"
#include "game/scenery/PieceLook.hpp"
#include "game/scenery/SceneryTextures.hpp"
#include "game/track/TrackGrid.hpp"
#include "game/track/ViasIndex.hpp"

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>

namespace {

std::uint32_t hashCell(int seed, int x, int z, int salt) {
    std::uint32_t h =
        static_cast<std::uint32_t>(seed) * 2654435761u ^ static_cast<std::uint32_t>(x) * 374761393u ^
        static_cast<std::uint32_t>(z) * 668265263u ^ static_cast<std::uint32_t>(salt) * 2246822519u;
    h = (h ^ (h >> 15)) * 2246822519u;
    h = (h ^ (h >> 13)) * 3266489917u;
    return h ^ (h >> 16);
}

float unit(std::uint32_t h) {
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0x1000000);
}

}  // namespace

void Diorama::awake() {
    if (!EraStyle::fromName(style, era_)) {
        engine().log().warning("Diorama: unknown style '" + style + "'; industrial it is");
        era_ = Era::Industrial;
    }
    SceneryTextures::ensure(engine());
    const Palette& p = EraStyle::palette(era_);
    const float w = size.x, d = size.y;

    // The board: grass top, a darker border, the earth bank, and the plinth it all stands on.
    ModelKit base;
    base.box({0, -0.25f, 0}, {w, 0.5f, d}, p.grass);
    base.box({0, -0.45f, 0}, {w + 0.8f, 0.5f, d + 0.8f}, p.grassDark);
    base.box({0, -2.4f, 0}, {w + 0.5f, 3.6f, d + 0.5f}, p.earth);
    base.box({0, -3.2f, 0}, {w + 0.55f, 0.25f, d + 0.55f}, p.earthDark);
    base.box({0, -4.7f, 0}, {w + 2.4f, 1.2f, d + 2.4f}, ModelKit::shade(p.wood, -0.25f));
    auto board = std::make_unique<fw::GameObject>(engine(), "board");
    fw::MeshRenderer& boardRenderer = board->addComponent<fw::MeshRenderer>();
    boardRenderer.meshData = std::make_shared<const fw::Mesh>(std::move(base.mesh));
    gameObject().addChild(std::move(board));

    // The sun from the front left, about 50 degrees up, so that shadows fall away from the camera.
    auto sun = std::make_unique<fw::GameObject>(engine(), "sun");
    sun->setLocalRotation(fw::quatFromEuler({50, 35, 0}));
    fw::Light& light = sun->addComponent<fw::Light>();
    // Sun and sky together light a face turned up to about 0.95 of its colour, so that the palette's
    // colours are what the player sees and the shade keeps a third of them.
    light.color = p.sun;
    light.intensity = p.sunIntensity * 0.72f;
    light.skyColor = ModelKit::shade(p.skyAmbient, -0.22f);
    light.groundColor = ModelKit::shade(p.groundAmbient, -0.22f);
    gameObject().addChild(std::move(sun));

    if (fw::GameObject* camera = engine().find("Main Camera"))
        if (fw::Camera* c = camera->getComponent<fw::Camera>()) c->background = p.sky;
}

void Diorama::update() {
    if (dressed_) return;
    dressed_ = true;
    paintTrack();
    scatter();
}

void Diorama::paintTrack() {
    const Palette& p = EraStyle::palette(era_);
    const std::pair<const char*, fw::Color> parts[] = {{"ballast", p.ballast},
                                                       {"sleepers", p.sleeper},
                                                       {"rails", p.rail},
                                                       {"asphalt", p.asphalt},
                                                       {"markings", p.marking}};
    for (fw::MeshRenderer* r : engine().findObjectsOfType<fw::MeshRenderer>()) {
        const fw::GameObject* parent = r->gameObject().parent();
        if (!parent || parent->name() != "look") continue;
        for (const auto& [name, colour] : parts)
            if (r->gameObject().name() == name) r->material.setColor("_Color", colour);
    }
}

int Diorama::scatter() {
    // Cells taken: by the track and roads, and about everything else that stands in the scene.
    std::set<std::pair<int, int>> taken;
    const auto cellOf = [](float v) { return static_cast<int>(std::lround(v / TrackGrid::CELL)); };
    ViasIndex& index = ViasIndex::getInstance();
    const fw::Vec3 centre = gameObject().position();
    const int x0 = cellOf(centre.x - size.x / 2) + 1, x1 = cellOf(centre.x + size.x / 2) - 1;
    const int z0 = cellOf(centre.z - size.y / 2) + 1, z1 = cellOf(centre.z + size.y / 2) - 1;
    if (index.vias_index)
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z)
                for (const std::string& key :
                     {ViasIndex::viaKey(x, 0, z), ViasIndex::viaKey(x, 1, z), ViasIndex::roadKey(x, z)})
                    if (index.vias_index->count(key)) taken.insert({x, z});
    for (const auto& root : engine().activeScene().roots()) {
        if (root.get() == &gameObject() || root->tag() == "via" || root->name() == "Main Camera") continue;
        const fw::Vec3 at = root->position();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) taken.insert({cellOf(at.x) + dx, cellOf(at.z) + dz});
    }

    fw::GameObject* holder = gameObject().findChild("scenery");
    if (!holder) holder = &gameObject().addChild(std::make_unique<fw::GameObject>(engine(), "scenery"));
    int placed = 0;
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) {
            if (taken.count({x, z}) || unit(hashCell(seed, x, z, 0)) >= scenery) continue;
            const float pick = unit(hashCell(seed, x, z, 1));
            const char* kind = pick < 0.45f   ? "tree"
                               : pick < 0.65f ? "bush"
                               : pick < 0.8f  ? "rock"
                               : pick < 0.97f ? "house"
                                              : "pond";
            fw::GameObject& object = holder->addChild(std::make_unique<fw::GameObject>(engine(), kind));
            const float jx = (unit(hashCell(seed, x, z, 2)) - 0.5f) * 1.6f;
            const float jz = (unit(hashCell(seed, x, z, 3)) - 0.5f) * 1.6f;
            object.setPosition({x * TrackGrid::CELL + jx, 0, z * TrackGrid::CELL + jz});
            object.setRotation(fw::quatFromEuler({0, 360 * unit(hashCell(seed, x, z, 4)), 0}));
            PieceLook& look = object.addComponent<PieceLook>();
            look.kind = kind;
            look.era = EraStyle::name(era_);
            look.variant = static_cast<int>(hashCell(seed, x, z, 5) % 4);
            look.awake();
            ++placed;
        }
    return placed;
}
