#pragma once
// The maker's map: 27 x 27 tiles of 15 units on the ground plane, each holding at most one
// building, its own grid apart from the play grid of the levels. Tile (x, z) spans world x from 15x
// to 15x + 15 and z likewise; the map is stored in the preference store as text under "map" (see
// MapText.hpp for the format).

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "game/maker/Vector3i.hpp"

#include <array>
#include <string>
#include <vector>

namespace fw {
class Engine;
}
class Building;

class Map {
public:
    static constexpr int size_x = 27, size_z = 27;
    static constexpr float grid_size_x = 15.0f, grid_size_y = 15.0f, grid_size_z = 15.0f;
    static constexpr float base_y = 0.05f;
    // The preference key the map is stored under.
    static constexpr const char* kKey = "map";

    struct Plane {
        fw::Vec3 normal{0, 1, 0};
        float distance = 0;  // along the normal from the origin
    };

    explicit Map(fw::Engine& engine);

    std::array<std::array<fw::Ref<Building>, size_z>, size_x> map;
    bool needs_save = false;
    std::vector<fw::Ref<Building>> buildings;  // nothing adds to it in the editor
    std::vector<Vector3i> edited_range;
    Plane ground;

    void addEditedRange(const Vector3i& pos, const std::string& orientation);
    void clearEditedRange() { edited_range.clear(); }

    // The centre of a tile, on the ground (y = base_y at height 0).
    static fw::Vec3 getTiledCoordinates(const Vector3i& pos);
    static fw::Vec3 getTiledCoordinates(int x, int y, int z);
    static fw::Vec3 getTiledCoordinates(fw::Vec3 world);
    static Vector3i getGridCoordinatesFromWorld(fw::Vec3 p);

    Building* getCell(int x, int z) const;
    Building* getCell(const Vector3i& pos) const { return getCell(pos.x, pos.z); }
    bool existsBuilding(int x, int z) const { return getCell(x, z) != nullptr; }
    static bool isGoodCoordinates(int x, int z) { return x >= 0 && x < size_x && z >= 0 && z < size_z; }
    // The whole footprint of `b` lies on the map (occupancy is not looked at).
    bool checkPosition(const Building& b) const;
    void setBuilding(Building& b);
    void deleteBuild(Building& b);
    void moveBuilding(Building& b);
    bool isRoad(int x, int z) const;
    // The connection code of the tracks around a tile: (x, z + 1), (x + 1, z), (x, z - 1), (x - 1, z).
    std::string getRoadsAround(int x, int z) const;

    // Where the main camera's ray through a screen point (pixels, top left) meets the ground;
    // (0, 1, 0) when it runs parallel to the ground or meets it behind the camera.
    fw::Vec3 getHitPoint(fw::Vec2 screen) const;
    fw::Vec3 getHitPoint() const;  // under the pointer
    // The same for any plane (the camera pans over its own ground).
    static fw::Vec3 hitPoint(fw::Engine& engine, const Plane& plane, fw::Vec2 screen);
    Vector3i getHitPointInt(fw::Vec2 screen) const {
        return getGridCoordinatesFromWorld(getHitPoint(screen));
    }
    Vector3i getHitPointInt() const { return getGridCoordinatesFromWorld(getHitPoint()); }

    // The map's text, tiles by x then z; also written to the log.
    std::string save();
    // Replaces what is on the map with the stored text; lines that cannot be read are logged and
    // left out.
    void load();
    void clearMap();
    void updateBuildings(float secs);

private:
    fw::Engine& engine_;
};
