/*
 * Creates both maps together on one engine and frees them together again.
 */
#include "game/maker/GameData.hpp"

void GameData::Init(fw::Engine& engine) {
    map_tracks = std::make_unique<Map>(engine);
    map_stations = std::make_unique<Map>(engine);
}

void GameData::Release() {
    map_tracks.reset();
    map_stations.reset();
}
