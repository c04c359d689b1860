/*
 * Keeps the grid of buildings and converts between world points, tiles and stored text. Pointer
 * input comes in through hitPoint(), which meets a camera ray with a plane, and
 * getGridCoordinatesFromWorld(), which makes the result a tile. Cells refer to buildings by their
 * own position field, so setBuilding(), moveBuilding() and deleteBuild() rely on that field being
 * current. save() writes the cells out in order, and load() rebuilds them through the track tool.
 */
#include "game/maker/Map.hpp"

#include "engine/core/Engine.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/render/Camera.hpp"
#include "game/maker/Building.hpp"
#include "game/maker/BuildingTrack.hpp"
#include "game/maker/ElementEditorTrack.hpp"
#include "game/maker/God.hpp"
#include "game/maker/MapEditor.hpp"
#include "game/maker/MapText.hpp"

#include <cmath>

Map::Map(fw::Engine& engine) : engine_(engine) {}

void Map::addEditedRange(const Vector3i& pos, const std::string&) {
    edited_range.push_back(pos);
}

// Half a tile is added to reach the centre: tile (2, 0, 3) gives (37.5, 0.05, 52.5).
fw::Vec3 Map::getTiledCoordinates(int x, int y, int z) {
    return {grid_size_x * x + grid_size_x / 2, grid_size_y * y + base_y, grid_size_z * z + grid_size_z / 2};
}
fw::Vec3 Map::getTiledCoordinates(const Vector3i& pos) {
    return getTiledCoordinates(pos.x, pos.y, pos.z);
}
fw::Vec3 Map::getTiledCoordinates(fw::Vec3 world) {
    return getTiledCoordinates(getGridCoordinatesFromWorld(world));
}

// floor() and not a plain cast, which rounds towards zero: x = -1 must give tile -1, off the map,
// and not tile 0.
Vector3i Map::getGridCoordinatesFromWorld(fw::Vec3 p) {
    return {static_cast<int>(std::floor(p.x / grid_size_x)), static_cast<int>(std::floor(p.y / grid_size_y)),
            static_cast<int>(std::floor(p.z / grid_size_z))};
}

Building* Map::getCell(int x, int z) const {
    return isGoodCoordinates(x, z) ? map[x][z].get() : nullptr;
}

bool Map::checkPosition(const Building& b) const {
    for (int dx = 0; dx < b.sizex; ++dx)
        for (int dz = 0; dz < b.sizez; ++dz)
            if (!isGoodCoordinates(b.position.x + dx, b.position.z + dz)) return false;
    return true;
}

// Writes the building into each cell of its footprint, replacing what was there; callers check
// occupancy themselves. With any part off the map, no cell is written.
void Map::setBuilding(Building& b) {
    if (!checkPosition(b)) return;
    for (int dx = 0; dx < b.sizex; ++dx)
        for (int dz = 0; dz < b.sizez; ++dz) map[b.position.x + dx][b.position.z + dz] = &b;
}

void Map::deleteBuild(Building& b) {
    for (int dx = 0; dx < b.sizex; ++dx)
        for (int dz = 0; dz < b.sizez; ++dz) {
            const int x = b.position.x + dx, z = b.position.z + dz;
            // Clears just the cells that still hold this building, so one that has since taken a
            // tile keeps it.
            if (isGoodCoordinates(x, z) && map[x][z].get() == &b) map[x][z].reset();
        }
    b.gameObject().destroy();
}

void Map::moveBuilding(Building& b) {
    // Only the building's own old tile is cleared: when a run of selected tracks moves along itself,
    // its old tile may already hold the track that moved in before it.
    if (isGoodCoordinates(b.position_backup.x, b.position_backup.z) &&
        map[b.position_backup.x][b.position_backup.z].get() == &b)
        map[b.position_backup.x][b.position_backup.z].reset();
    setBuilding(b);
    // Brought up to date last: until here it names the tile the building came from, and the next
    // move will clear the one just written.
    b.position_backup = Vector3i(b.position);
}

bool Map::isRoad(int x, int z) const {
    const Building* b = getCell(x, z);
    return b && b->type == BuildingType::Track;
}

// One digit per side, in the order +z, +x, -z, -x. Tracks at (5, 6) and (5, 4) give tile (5, 5)
// the code "1010". Sides beyond the map's edge count as 0, since getCell() returns null there.
std::string Map::getRoadsAround(int x, int z) const {
    std::string code;
    for (const auto& [dx, dz] : {std::pair{0, 1}, {1, 0}, {0, -1}, {-1, 0}})
        code += isRoad(x + dx, z + dz) ? '1' : '0';
    return code;
}

fw::Vec3 Map::hitPoint(fw::Engine& engine, const Plane& plane, fw::Vec2 screen) {
    // Also the answer when there is no object tagged MainCamera or it has no Camera.
    const fw::Vec3 none(0, 1, 0);
    fw::GameObject* cameraObject = engine.findWithTagFirst("MainCamera");
    const fw::Camera* camera = cameraObject ? cameraObject->getComponent<fw::Camera>() : nullptr;
    if (!camera) return none;
    const fw::Ray ray = camera->screenRay(screen, engine.screenWidth(), engine.screenHeight());
    const float along = glm::dot(ray.direction, plane.normal);
    if (std::abs(along) < 1e-6f) return none;
    // Solves normal . (origin + t * direction) = distance. From height 30 with direction y = -0.5
    // and the ground at 0, t = (0 - 30) / -0.5 = 60.
    const float t = (plane.distance - glm::dot(ray.origin, plane.normal)) / along;
    if (t < 0) return none;
    return ray.origin + t * ray.direction;
}

fw::Vec3 Map::getHitPoint(fw::Vec2 screen) const {
    return hitPoint(engine_, ground, screen);
}

fw::Vec3 Map::getHitPoint() const {
    return getHitPoint(engine_.input().pointerPosition());
}

std::string Map::save() {
    std::string text;
    for (int x = 0; x < size_x; ++x)
        for (int z = 0; z < size_z; ++z)
            if (Building* b = map[x][z].get()) text += b->ToString() + "\n";
    engine_.log().info(text);
    // Without a preference store the text is still logged and returned, but not kept.
    if (fw::PreferenceStore* store = engine_.preferences()) {
        store->setString(kKey, text);
        store->flush();
    }
    return text;
}

void Map::clearMap() {
    for (auto& column : map)
        for (auto& cell : column) {
            if (Building* b = cell.get()) b->gameObject().destroy();
            cell.reset();
        }
}

void Map::load() {
    // Comes first so that old buildings do not count as taken tiles below. It also means that an
    // early return leaves the map empty.
    clearMap();
    fw::PreferenceStore* store = engine_.preferences();
    const std::string text = store ? store->getString(kKey) : std::string();
    if (text.empty()) return;
    const MapText read = MapText::parse(text);
    for (const std::string& error : read.errors) engine_.log().error("maker: stored map, " + error);
    God* god = God::Instance.get();
    // The tool is created in MapEditor::awake(), so that must have run before a stored map can
    // load.
    ElementEditorTrack* editor = god && god->map_editor ? god->map_editor->trackEditor() : nullptr;
    if (!editor) {
        engine_.log().error("maker: no track tool to load the map with");
        return;
    }
    for (const MapLine& line : read.lines) {
        // Other building types are passed over without a log entry.
        if (line.type != "Track") continue;
        if (!isGoodCoordinates(line.x, line.z) || !MapText::isTrackCode(line.data)) {
            engine_.log().error("maker: stored map, line " + std::to_string(line.line) + ": '" + line.text +
                                "' is off the map or has no track code; left out");
            continue;
        }
        if (existsBuilding(line.x, line.z)) {
            // A second building on one tile would sit on the map unreachable by the tools.
            engine_.log().error("maker: stored map, line " + std::to_string(line.line) + ": tile " +
                                std::to_string(line.x) + "," + std::to_string(line.z) +
                                " is taken already; left out");
            continue;
        }
        BuildingTrack* track = editor->createSingleTrack(line.x, line.z, line.data);
        if (!track) continue;
        track->loadData(line.text);
        // Fills the cell that existsBuilding() looks at for later lines, so the first line for a
        // tile wins.
        setBuilding(*track);
    }
}

void Map::updateBuildings(float secs) {
    for (const auto& b : buildings)
        if (b && b->state == BuildingState::FullyWorking) b->buildingUpdate(secs);
}
