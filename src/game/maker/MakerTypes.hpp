#pragma once
// The maker's enumerations: what a map building is, where it is in its life, how the editor shows
// it, which branches a switch model shows, and the editor's game and build modes.

#include <string_view>

enum class BuildingType { Track = 0, Station = 1, Shop = 2, Farm = 3 };
enum class BuildingState { Projecting = 0, UnderConstruction = 1, FullyWorking = 2 };
enum class BuildingEditorState { Selected = 0, WrongPosition = 1, GoodPosition = 2, Normal = 3 };
enum class BifurcationType { Both = 0, Right = 1, Left = 2 };
enum class GameMode { Editor = 0, Playing = 1, Stopped = 2 };
enum class BuildMode { None = 0, Tracks = 1, Stations = 2, Trains = 3 };

// The type's name as the map text writes it ("Track", "Station", ...).
inline std::string_view buildingTypeName(BuildingType type) {
    switch (type) {
        case BuildingType::Track:
            return "Track";
        case BuildingType::Station:
            return "Station";
        case BuildingType::Shop:
            return "Shop";
        case BuildingType::Farm:
            return "Farm";
    }
    return "Unknown";
}
