#include "game/scenery/Diorama.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/look/ModelKit.hpp"
#include "game/progress/LevelSelection.hpp"
#include "game/scenery/PieceLook.hpp"
#include "game/scenery/SceneryTextures.hpp"
#include "game/track/Railway.hpp"
#include "game/track/Road.hpp"
#include "game/track/TrackGrid.hpp"
#include "game/track/ViasIndex.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>

namespace {

// Mixes seed, cell and salt into 32 bits. The arithmetic is unsigned, so negative cells and
// overflow wrap in a defined way. Each salt gives a separate draw for the same cell; scatter uses
// 0 to 5.
std::uint32_t hashCell(int seed, int x, int z, int salt) {
    std::uint32_t h =
        static_cast<std::uint32_t>(seed) * 2654435761u ^ static_cast<std::uint32_t>(x) * 374761393u ^
        static_cast<std::uint32_t>(z) * 668265263u ^ static_cast<std::uint32_t>(salt) * 2246822519u;
    h = (h ^ (h >> 15)) * 2246822519u;
    h = (h ^ (h >> 13)) * 3266489917u;
    return h ^ (h >> 16);
}

// Keeps the low 24 bits, which a float holds exactly, so the result runs from 0 up to but not
// including 1. Dividing all 32 bits could round up to 1.
float unit(std::uint32_t h) {
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0x1000000);
}

// Starts inside out, low above high, so the first point added sets both corners and a box without
// points reads as empty.
struct Bounds {
    fw::Vec3 low{1e30f}, high{-1e30f};
    void add(fw::Vec3 p) { low = glm::min(low, p), high = glm::max(high, p); }
    bool empty() const { return low.x > high.x; }
};

// Where a renderer's mesh lies in the world, as a box along the axes.
Bounds worldBounds(const fw::MeshRenderer& r) {
    Bounds bounds;
    // A renderer without mesh data of its own names a primitive; the local copy keeps that mesh
    // alive for the reference below.
    const fw::Mesh primitive = r.meshData ? fw::Mesh{} : fw::Mesh::primitive(r.mesh);
    const fw::Mesh& mesh = r.meshData ? *r.meshData : primitive;
    if (mesh.positions.empty()) return bounds;
    fw::Vec3 low = mesh.positions.front(), high = low;
    for (const fw::Vec3& v : mesh.positions) low = glm::min(low, v), high = glm::max(high, v);
    const fw::Mat4 toWorld = r.gameObject().localToWorld();
    // The bits of `corner` choose low or high on each axis: 5 is high x, low y, high z. Turning
    // the box's corners instead of every vertex may give a box larger than the mesh, never a
    // smaller one.
    for (int corner = 0; corner < 8; ++corner)
        bounds.add(fw::Vec3(toWorld * fw::Vec4(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                                               corner & 4 ? high.z : low.z, 1)));
    return bounds;
}

// Where everything drawn in the scene stands, but the diorama itself and the camera: the pieces'
// looks, the vehicles, the stations and signals beside the track.
std::vector<Bounds> standing(const fw::Engine& engine, const fw::GameObject& diorama) {
    std::vector<Bounds> found;
    const fw::GameObject* camera = engine.find("Main Camera");
    for (const fw::MeshRenderer* r : engine.findObjectsOfType<fw::MeshRenderer>()) {
        if (!r->visible) continue;
        bool ours = false;
        // The walk up the parents also catches renderers deep below the diorama or the camera, so
        // board, banks and scenery are not taken for obstacles. If there is no camera, the null
        // pointer matches nothing.
        for (const fw::GameObject* o = &r->gameObject(); o && !ours; o = o->parent())
            ours = o == &diorama || o == camera;
        const Bounds b = ours ? Bounds{} : worldBounds(*r);
        if (!b.empty()) found.push_back(b);
    }
    return found;
}

}  // namespace

Era Diorama::era() const {
    // The era is worked out once; changing `style` afterwards has no effect. paintTrack and
    // scatter read `era_` directly, so this must have run before them, as awake sees to.
    if (resolved_) return era_;
    resolved_ = true;
    if (style.empty())
        era_ = eraOfScene(engine().sceneName());
    else if (!EraStyle::fromName(style, era_)) {
        engine().log().warning("Diorama: unknown style '" + style + "'; industrial it is");
        era_ = Era::Industrial;
    }
    return era_;
}

Era Diorama::eraOfScene(const std::string& sceneName) {
    // Positions count from 1. A scene that is no level's falls through to the era of the current
    // world.
    for (int world = 0; world < LevelSelection::worldCount; ++world)
        for (int position = 1; position <= LevelSelection::LevelCount.at(world); ++position)
            if (LevelSelection::sceneName(world, position) == sceneName) return EraStyle::ofWorld(world);
    return EraStyle::ofWorld(LevelSelection::currentWorld);
}

void Diorama::awake() {
    const Era style = era();
    SceneryTextures::ensure(engine());
    const Palette& p = EraStyle::palette(style);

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

    // Without a size the board waits for the first update, where fit can measure the level.
    if (size.x > 0 && size.y > 0) buildBoard();
}

// Runs once. fit may move the diorama, so it comes before raiseBanks, which takes the ground
// height and the local space from the diorama's position.
void Diorama::update() {
    if (dressed_) return;
    dressed_ = true;
    if (size.x <= 0 || size.y <= 0) {
        fit();
        buildBoard();
    }
    raiseBanks();
    paintTrack();
    scatter();
}

void Diorama::fit() {
    Bounds level;
    for (const Bounds& b : standing(engine(), gameObject())) level.add(b.low), level.add(b.high);
    float lowX = level.low.x, lowZ = level.low.z, highX = level.high.x, highZ = level.high.z;
    fw::Vec3 centre = gameObject().position();
    if (lowX > highX) {  // nothing to fit: a board of the showcases' size where the diorama stands
        size = {80, 60};
        return;
    }
    // Out to the margin, then to whole cells, so the board's edges run along the grid's lines.
    const float cell = TrackGrid::CELL, half = cell / 2;
    // Cell centres lie on multiples of CELL, so the lines between them lie half a cell off.
    // Counted in cells, 3.2 goes down to floor(3.7) - 0.5 = 2.5 and up to ceil(2.7) + 0.5 = 3.5,
    // while an edge already on a line stays there.
    const auto down = [&](float v) { return std::floor((v + half) / cell) * cell - half; };
    const auto up = [&](float v) { return std::ceil((v - half) / cell) * cell + half; };
    lowX = down(lowX - MARGIN), highX = up(highX + MARGIN);
    lowZ = down(lowZ - MARGIN), highZ = up(highZ + MARGIN);
    // The second component of `size` is the depth along z. The height of `centre` is left alone,
    // so fitting moves the diorama sideways only.
    size = {highX - lowX, highZ - lowZ};
    centre.x = (lowX + highX) / 2, centre.z = (lowZ + highZ) / 2;
    gameObject().setPosition(centre);
}

void Diorama::buildBoard() {
    const Palette& p = EraStyle::palette(era());
    const float w = size.x, d = size.y;
    // The board: grass top, a darker border, the earth bank, and the plinth it all stands on.
    ModelKit base;
    // The grass is centred half its thickness down, so its top lies at local height 0. The
    // border's top lies at -0.2 and shows only as a rim 0.4 wide. The plinth reaches up to -4.1,
    // overlapping the earth's foot at -4.2, so no gap opens between them.
    base.box({0, -0.25f, 0}, {w, 0.5f, d}, p.grass);
    base.box({0, -0.45f, 0}, {w + 0.8f, 0.5f, d + 0.8f}, p.grassDark);
    base.box({0, -2.4f, 0}, {w + 0.5f, 3.6f, d + 0.5f}, p.earth);
    base.box({0, -3.2f, 0}, {w + 0.55f, 0.25f, d + 0.55f}, p.earthDark);
    base.box({0, -4.7f, 0}, {w + 2.4f, 1.2f, d + 2.4f}, ModelKit::shade(p.wood, -0.25f));
    auto board = std::make_unique<fw::GameObject>(engine(), "board");
    fw::MeshRenderer& boardRenderer = board->addComponent<fw::MeshRenderer>();
    boardRenderer.meshData = std::make_shared<const fw::Mesh>(std::move(base.mesh));
    gameObject().addChild(std::move(board));
}

namespace {

// A flat-shaded quad a, b, c, d (in order round its edge), wound to face `outward`: counter-clockwise
// seen from there in the engine's left-handed world, where the usual cross product of a front face's
// edges points inwards.
void quad(fw::Mesh& mesh, fw::Vec3 a, fw::Vec3 b, fw::Vec3 c, fw::Vec3 d, fw::Vec3 outward, fw::Color color) {
    fw::Vec3 normal = glm::cross(b - a, c - a);
    // Where a bank starts at height 0, its foot and top corners coincide, so a equals b and the
    // first product vanishes. The other triangle, a, c, d, then gives the direction.
    if (glm::length(normal) < 1e-9f) normal = glm::cross(c - a, d - a);
    if (glm::length(normal) < 1e-9f) return;  // no area
    // A product along `outward` means the corners run the wrong way round. Swapping b and d
    // reverses them and flips the product, which then points inwards; the negation below turns it
    // into the outward normal.
    if (glm::dot(normal, outward) > 0) {
        std::swap(b, d);
        normal = -normal;
    }
    normal = -glm::normalize(normal);
    // Each quad gets four vertices of its own, so neighbouring faces keep separate normals and a
    // hard edge. The diagonal from a to c splits it into two triangles.
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (const fw::Vec3& v : {a, b, c, d}) {
        mesh.positions.push_back(v);
        mesh.normals.push_back(normal);
        mesh.colors.push_back(color);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(first + i);
}

}  // namespace

fw::Mesh Diorama::bank(const std::vector<TrackMesh::Line>& lines, float ground, fw::Color side, fw::Color top,
                       const std::vector<fw::Vec3>& under) {
    constexpr float flat = 1e-3f;  // lower than this is on the board
    fw::Mesh mesh;
    for (const TrackMesh::Line& line : lines) {
        // The points where the line turns or its slope changes; on a straight run the ones between
        // add nothing but triangles.
        std::vector<TrackMesh::Point> kept;
        for (std::size_t i = 0; i < line.points.size(); ++i) {
            if (kept.size() >= 2 && i + 1 < line.points.size()) {
                const fw::Vec3 before = line.points[i].position - kept.back().position;
                const fw::Vec3 after = line.points[i + 1].position - line.points[i].position;
                if (glm::length(before) > 1e-6f && glm::length(after) > 1e-6f &&
                    glm::dot(glm::normalize(before), glm::normalize(after)) > 0.99995f)
                    continue;
            }
            kept.push_back(line.points[i]);
        }
        struct Section {
            fw::Vec3 topLeft, topRight, footLeft, footRight, across, along;
            float height;
        };
        std::vector<Section> sections;
        for (const TrackMesh::Point& point : kept) {
            const float height = std::max(0.0f, point.position.y - TrackMesh::GROUND_DEPTH - ground);
            const fw::Vec3 along{std::cos(point.heading), 0, -std::sin(point.heading)};
            const fw::Vec3 across{-along.z, 0, along.x};
            const fw::Vec3 foot{point.position.x, ground, point.position.z};
            const fw::Vec3 crown = foot + fw::Vec3(0, height, 0);
            const float spread = BANK_TOP_HALF + BANK_SPREAD * height;
            sections.push_back({crown + across * BANK_TOP_HALF, crown - across * BANK_TOP_HALF,
                                foot + across * spread, foot - across * spread, across, along, height});
        }
        const fw::Vec3 up{0, 1, 0};
        const auto lerp = [](const Section& a, const Section& b, float t) {
            const auto mix = [t](fw::Vec3 p, fw::Vec3 q) { return p + (q - p) * t; };
            return Section{mix(a.topLeft, b.topLeft),
                           mix(a.topRight, b.topRight),
                           mix(a.footLeft, b.footLeft),
                           mix(a.footRight, b.footRight),
                           a.across,
                           a.along,
                           a.height + (b.height - a.height) * t};
        };
        const auto solid = [&](const Section& a, const Section& b) {
            quad(mesh, a.topLeft, a.topRight, b.topRight, b.topLeft, up, top);
            quad(mesh, a.footLeft, a.topLeft, b.topLeft, b.footLeft, a.across + up, side);
            quad(mesh, a.topRight, a.footRight, b.footRight, b.topRight, -a.across + up, side);
        };
        // A deck under the rails, open below, and the bank's faces either side of the gap.
        const auto deck = [&](const Section& a, const Section& b) {
            const fw::Vec3 d{0, DECK_DEPTH, 0};
            quad(mesh, a.topLeft, a.topRight, b.topRight, b.topLeft, up, top);
            quad(mesh, a.topLeft - d, a.topLeft, b.topLeft, b.topLeft - d, a.across, side);
            quad(mesh, a.topRight, a.topRight - d, b.topRight - d, b.topRight, -a.across, side);
            quad(mesh, a.topLeft - d, b.topLeft - d, b.topRight - d, a.topRight - d, -up, side);
            quad(mesh, a.footLeft, a.topLeft, a.topRight, a.footRight, a.along, side);
            quad(mesh, b.footLeft, b.topLeft, b.topRight, b.footRight, -a.along, side);
        };
        for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
            const Section &a = sections[i], &b = sections[i + 1];
            if (a.height <= flat && b.height <= flat) continue;
            // The stretches of this run over a lower line, as parts of it (0 at a, 1 at b).
            const fw::Vec3 from = kept[i].position, run = kept[i + 1].position - from;
            const float length = std::hypot(run.x, run.z);
            std::vector<std::pair<float, float>> gaps;
            if (length > 1e-3f)
                for (const fw::Vec3& q : under) {
                    const float t = ((q.x - from.x) * run.x + (q.z - from.z) * run.z) / (length * length);
                    const fw::Vec3 on = from + run * std::clamp(t, 0.0f, 1.0f);
                    const float spread = BANK_TOP_HALF + BANK_SPREAD * std::max(a.height, b.height);
                    if (std::hypot(q.x - on.x, q.z - on.z) > spread || q.y > on.y - BRIDGE_CLEARANCE)
                        continue;
                    const float lo = t - BRIDGE_HALF_SPAN / length, hi = t + BRIDGE_HALF_SPAN / length;
                    if (hi > 0 && lo < 1) gaps.emplace_back(std::max(lo, 0.0f), std::min(hi, 1.0f));
                }
            std::sort(gaps.begin(), gaps.end());
            float at = 0;
            for (const auto& [lo, hi] : gaps) {
                if (hi <= at) continue;
                if (lo > at) solid(lerp(a, b, at), lerp(a, b, lo));
                deck(lerp(a, b, std::max(lo, at)), lerp(a, b, hi));
                at = hi;
            }
            if (at < 1) solid(lerp(a, b, at), b);
        }
        // The ends that stand above the board, where the next piece's bank meets this one.
        if (sections.size() >= 2) {
            const Section &first = sections.front(), &last = sections.back();
            if (first.height > flat)
                quad(mesh, first.footLeft, first.topLeft, first.topRight, first.footRight, -first.along,
                     side);
            if (last.height > flat)
                quad(mesh, last.footLeft, last.topLeft, last.topRight, last.footRight, last.along, side);
        }
    }
    return mesh;
}

void Diorama::raiseBanks() {
    const Palette& p = EraStyle::palette(era());
    const float ground = gameObject().position().y;
    fw::Mesh banks;
    const fw::Mat4 toLocal = gameObject().worldToLocal();
    const std::vector<Railway*> pieces = engine().findObjectsOfType<Railway>();
    for (const Railway* piece : pieces) {
        const std::vector<TrackMesh::Line> lines = piece->centreLines();
        // The track of the other pieces, which passes under this one on a bridge.
        std::vector<fw::Vec3> under;
        for (const Railway* other : pieces)
            if (other != piece)
                for (const TrackMesh::Line& line : other->centreLines())
                    for (const TrackMesh::Point& q : line.points) under.push_back(q.position);
        const fw::Mesh mesh = bank(lines, ground, p.earth, p.earthDark, under);
        if (mesh.positions.empty()) continue;
        banks.append(mesh, toLocal);
        // No scenery on the cells the banks' feet reach.
        const auto cellOf = [](float v) { return static_cast<int>(std::lround(v / TrackGrid::CELL)); };
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            fw::Vec3 low = mesh.positions[mesh.indices[t]], high = low;
            for (std::size_t k = 1; k < 3; ++k) {
                low = glm::min(low, mesh.positions[mesh.indices[t + k]]);
                high = glm::max(high, mesh.positions[mesh.indices[t + k]]);
            }
            for (int x = cellOf(low.x); x <= cellOf(high.x); ++x)
                for (int z = cellOf(low.z); z <= cellOf(high.z); ++z) banked_.insert({x, z});
        }
    }
    if (banks.positions.empty()) return;
    auto holder = std::make_unique<fw::GameObject>(engine(), "banks");
    holder->addComponent<fw::MeshRenderer>().meshData = std::make_shared<const fw::Mesh>(std::move(banks));
    gameObject().addChild(std::move(holder));
}

void Diorama::paintTrack() {
    const Palette& p = EraStyle::palette(era_);
    const std::pair<const char*, fw::Color> parts[] = {{"ballast", p.ballast},
                                                       {"sleepers", p.sleeper},
                                                       {"rails", p.rail},
                                                       {"asphalt", p.asphalt},
                                                       {"markings", p.marking}};
    // The part names count only directly below an object called "look", so a mesh elsewhere named
    // "rails" keeps its colour.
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
                for (const std::string& key : {ViasIndex::viaKey(x, 0, z), ViasIndex::viaKey(x, 1, z),
                                               ViasIndex::viaKey(x, 2, z), ViasIndex::roadKey(x, z)})
                    if (index.vias_index->count(key)) taken.insert({x, z});
    taken.insert(banked_.begin(), banked_.end());
    for (const auto& root : engine().activeScene().roots()) {
        if (root.get() == &gameObject() || root->tag() == "via" || root->name() == "Main Camera") continue;
        // Controllers and the hidden ground stand nowhere a player can see.
        bool shown = false;
        for (const fw::MeshRenderer* r : root->getComponentsInChildren<fw::MeshRenderer>())
            shown |= r->visible;
        if (!shown) continue;
        const fw::Vec3 at = root->position();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) taken.insert({cellOf(at.x) + dx, cellOf(at.z) + dz});
    }

    // What scenery must keep clear of: the track and lanes the vehicles follow (with the ballast's
    // half width and a little more), and the models of everything that stands in the level.
    std::vector<fw::Vec3> track;
    std::vector<std::pair<fw::Vec3, fw::Vec3>> ends;  // each line's two ends, and the way out of it
    for (const Railway* piece : engine().findObjectsOfType<Railway>())
        for (const TrackMesh::Line& line : piece->centreLines()) {
            for (const TrackMesh::Point& p : line.points) track.push_back(p.position);
            if (line.points.size() < 2) continue;
            const std::size_t n = line.points.size();
            ends.push_back({line.points[0].position, line.points[0].position - line.points[1].position});
            ends.push_back(
                {line.points[n - 1].position, line.points[n - 1].position - line.points[n - 2].position});
        }
    // Where a line ends with no other going on from it (a buffer, a destination), a cell's length
    // of it beyond stays clear: a house or a tree standing against the end looked like what the
    // train would run into.
    std::vector<fw::Vec3> beyond;
    for (const auto& [end, out] : ends) {
        int meeting = 0;
        for (const fw::Vec3& p : track) meeting += glm::length(p - end) < 0.05f;
        if (meeting > 1 || glm::length(out) < 1e-6f) continue;
        const fw::Vec3 way = glm::normalize(fw::Vec3(out.x, 0, out.z));
        for (float k = 0.5f; k <= TrackGrid::CELL; k += 0.5f) beyond.push_back(end + way * k);
    }
    track.insert(track.end(), beyond.begin(), beyond.end());
    for (const Road* road : engine().findObjectsOfType<Road>())
        for (const TrackMesh::Line& line : road->lanes())
            for (const TrackMesh::Point& p : line.points) track.push_back(p.position);
    // The cells the track and lanes pass through, as well as those their pieces registered: a
    // piece's line can end on the edge between two cells, in neither of its own, and both
    // neighbours count then.
    for (const fw::Vec3& p : track)
        for (const float dx : {-0.01f, 0.01f})
            for (const float dz : {-0.01f, 0.01f}) taken.insert({cellOf(p.x + dx), cellOf(p.z + dz)});
    const std::vector<Bounds> models = standing(engine(), gameObject());
    const auto clear = [&](const Bounds& b) {
        constexpr float keep = TrackMesh::BALLAST_WIDTH / 2 + 0.25f;
        for (const fw::Vec3& p : track)
            if (p.x > b.low.x - keep && p.x < b.high.x + keep && p.z > b.low.z - keep &&
                p.z < b.high.z + keep)
                return false;
        for (const Bounds& s : models)
            if (b.low.x < s.high.x && s.low.x < b.high.x && b.low.z < s.high.z && s.low.z < b.high.z)
                return false;
        return true;
    };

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
            const float jx = (unit(hashCell(seed, x, z, 2)) - 0.5f) * 1.6f;
            const float jz = (unit(hashCell(seed, x, z, 3)) - 0.5f) * 1.6f;
            const fw::Vec3 at{x * TrackGrid::CELL + jx, 0, z * TrackGrid::CELL + jz};
            const fw::Quat turn = fw::quatFromEuler({0, 360 * unit(hashCell(seed, x, z, 4)), 0});
            const int variant = static_cast<int>(hashCell(seed, x, z, 5) % 4);
            // A big house or pond next to the track would reach over it: then the cell stays empty.
            const fw::Mesh model = PieceLook::build(kind, era_, 0, variant);
            Bounds footprint;
            for (const fw::Vec3& v : model.positions) footprint.add(at + turn * v);
            if (!clear(footprint)) continue;
            fw::GameObject& object = holder->addChild(std::make_unique<fw::GameObject>(engine(), kind));
            object.setPosition(at);
            object.setRotation(turn);
            PieceLook& look = object.addComponent<PieceLook>();
            look.kind = kind;
            look.era = EraStyle::name(era_);
            look.variant = variant;
            look.awake();
            ++placed;
        }
    return placed;
}
