/*
 * Maps grid cells to track pieces through string keys in one table, and turns a vehicle's change
 * of piece into an exit call followed by an enter call. No record of vehicles is kept here: the
 * caller passes the piece it last resolved as `old`, and that alone decides whether anyone is
 * told.
 */
#include "game/track/ViasIndex.hpp"

#include "game/track/Railway.hpp"
#include "game/track/Road.hpp"

std::unique_ptr<ViasIndex> ViasIndex::instance;

ViasIndex& ViasIndex::getInstance() {
    if (!instance) instance = std::make_unique<ViasIndex>();
    return *instance;
}

std::string ViasIndex::viaKey(int x, int y, int z) {
    return "via_" + std::to_string(x) + "_" + std::to_string(y) + "_" + std::to_string(z);
}

std::string ViasIndex::roadKey(int x, int z) {
    return "road_" + std::to_string(x) + "_" + std::to_string(z);
}

void ViasIndex::addViaIndex(int x, int y, int z, Railway* obj) {
    if (!vias_index) vias_index = std::make_unique<std::unordered_map<std::string, fw::Ref<fw::Component>>>();
    (*vias_index)[viaKey(x, y, z)] = fw::Ref<fw::Component>(obj);
}

void ViasIndex::addRoadIndex(int x, int z, Road* obj) {
    if (!vias_index) vias_index = std::make_unique<std::unordered_map<std::string, fw::Ref<fw::Component>>>();
    (*vias_index)[roadKey(x, z)] = fw::Ref<fw::Component>(obj);
}

fw::Component* ViasIndex::find(const std::string& key) const {
    if (!vias_index) return nullptr;
    const auto it = vias_index->find(key);
    return it == vias_index->end() ? nullptr : it->second.get();  // a removed piece reads as absent
}

Railway* ViasIndex::checkViaIndex(int x, int y, int z, fw::GameObject& obj, Railway* old) {
    // The cast gives null both for an empty cell and for a piece of another type.
    Railway* piece = dynamic_cast<Railway*>(find(viaKey(x, y, z)));
    // A piece covering several cells is found again under the next cell's key; comparing with
    // `old` spares it a second enter.
    if (piece && piece != old) {
        if (old) old->OnTriggerExitNew(obj);
        piece->OnTriggerEnterNew(obj);
    }
    return piece;
}

Road* ViasIndex::checkRoadIndex(int x, int z, fw::GameObject& obj, Road* old) {
    Road* piece = dynamic_cast<Road*>(find(roadKey(x, z)));
    if (piece && piece != old) {
        if (old) old->OnTriggerExitNew(obj);
        piece->OnTriggerEnterNew(obj);
    }
    return piece;
}
