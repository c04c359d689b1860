#pragma once
// The maker's maps, class-wide: the track map the editor draws on, and a station map kept for the
// station tool. They are made by the scene's God when it wakes and dropped when it goes.

#include "game/maker/Map.hpp"

#include <memory>

namespace fw {
class Engine;
}

class GameData {
public:
    static inline std::unique_ptr<Map> map_tracks;
    static inline std::unique_ptr<Map> map_stations;

    static void Init(fw::Engine& engine);
    static void Release();
};
