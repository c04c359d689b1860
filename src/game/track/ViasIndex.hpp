#pragma once
// The grid registry: the one way vehicles find the track under them. Every piece registers the cells
// it covers at its first frame; a bogie (or a car's axle) asks for the piece at its cell whenever
// its cell changes, and the registry itself tells the old piece that the vehicle left and the new
// one that it entered.
//
// Class-wide and never cleared by the game: pieces of an unloaded level stay in the table but read
// as absent (they are held by Refs), and the next level's pieces overwrite the keys they use, so a
// lookup never answers a piece of an earlier level.

#include "engine/core/Ref.hpp"

#include <memory>
#include <string>
#include <unordered_map>

namespace fw {
class Component;
class GameObject;
}  // namespace fw
class Railway;
class Road;

class ViasIndex {
public:
    // Rail and road pieces share one table; their keys differ by prefix. Made by the first
    // registration: until then every lookup finds nothing.
    std::unique_ptr<std::unordered_map<std::string, fw::Ref<fw::Component>>> vias_index;
    static std::unique_ptr<ViasIndex> instance;

    static ViasIndex& getInstance();
    // Forgets every registration, so that a test starts from a registry nothing was ever put in.
    // The game itself never calls it.
    static void clearInstance() { instance.reset(); }

    // "via_X_Y_Z" and "road_X_Z", numbers in plain decimal ("via_-1_0_3").
    static std::string viaKey(int x, int y, int z);
    static std::string roadKey(int x, int z);

    // Stores a piece under a cell; a piece already stored there is replaced.
    void addViaIndex(int x, int y, int z, Railway* obj);
    void addRoadIndex(int x, int z, Road* obj);

    // The piece at a cell, or nullptr. `obj` is the asking vehicle's object, `old` the piece it last
    // resolved (or nullptr). On finding a piece other than `old`, calls old's OnTriggerExitNew and
    // then the found piece's OnTriggerEnterNew; on finding nothing, tells nobody: the piece left
    // behind never learns that the vehicle went off the track.
    Railway* checkViaIndex(int x, int y, int z, fw::GameObject& obj, Railway* old);
    Road* checkRoadIndex(int x, int z, fw::GameObject& obj, Road* old);

private:
    fw::Component* find(const std::string& key) const;
};
