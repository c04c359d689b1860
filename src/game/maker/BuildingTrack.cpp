/*
 * Turns a connection code into a model: setOrientation looks the code up in a fixed table,
 * replaces the old model with the chosen one and records the end and branch flags. FixPositionImp
 * feeds it the code the map reports for the tile, checkNeighbours a code cut down to the links
 * that neighbours return. The tile's position must be set before its code, since both the model's
 * place and the choice of straight come from it.
 */
#include "game/maker/BuildingTrack.hpp"

#include "engine/core/Engine.hpp"
#include "game/maker/GameData.hpp"
#include "game/maker/Map.hpp"
#include "game/maker/Track.hpp"

#include <map>

namespace {

enum class Model { Straight, End, Curve, Bifurc, Cross };

struct Choice {
    Model model;
    int quarterTurns;  // heading in quarter turns about the vertical axis
    bool end = false, bifurc = false;
};

// Within a shape, each quarter turn moves every "1" one place on: the curve "1100" at no turn
// becomes "0110" at one and "0011" at two. An empty code and "0000" both show an unturned
// straight.
const std::map<std::string, Choice, std::less<>>& choices() {
    static const std::map<std::string, Choice, std::less<>> table = {
        {"", {Model::Straight, 0}},
        {"0000", {Model::Straight, 0}},
        {"1010", {Model::Straight, 0}},
        {"0101", {Model::Straight, 1}},
        {"1000", {Model::End, 2, true}},
        {"0100", {Model::End, 3, true}},
        {"0010", {Model::End, 0, true}},
        {"0001", {Model::End, 1, true}},
        {"1100", {Model::Curve, 0}},
        {"0110", {Model::Curve, 1}},
        {"0011", {Model::Curve, 2}},
        {"1001", {Model::Curve, 3}},
        {"1110", {Model::Bifurc, 0, false, true}},
        {"1101", {Model::Bifurc, 3, false, true}},
        {"1011", {Model::Bifurc, 2, false, true}},
        {"0111", {Model::Bifurc, 1, false, true}},
        {"1111", {Model::Cross, 0, false, true}},
    };
    return table;
}

}  // namespace

void BuildingTrack::setOrientation(const std::string& code) {
    // An equal code stops here, so the model stays and fix_straight remains set for a later call.
    if (code == current_orientation) return;
    is_bifurc = false;
    is_end = false;
    std::string next = code;
    // A connection the tile lacks now is struck out of the new code: with "1010" held, "1100"
    // becomes "1000", an end.
    if (fix_straight) {
        for (std::size_t i = 0; i < next.size(); ++i)
            if (i < current_orientation.size() && current_orientation[i] == '0') next[i] = '0';
        fix_straight = false;
    }
    // The code is stored and the old model removed before the lookup, so an unknown code leaves
    // the tile with that code and no model.
    current_orientation = next;
    if (road) road->destroy();
    road.reset();
    track.reset();

    const auto found = choices().find(next);
    if (found == choices().end()) {
        engine().log().info("maker: no track model for the code '" + next + "'");
        return;
    }
    const Choice& choice = found->second;
    std::string model;
    switch (choice.model) {
        case Model::Straight:
            if (!road_straight.empty()) {
                const int count = static_cast<int>(road_straight.size());
                // The second modulo keeps the index valid for negative sums: with three straights,
                // -1 gives 2.
                model = road_straight[((position.x + position.z) % count + count) % count];
            }
            break;
        case Model::End:
            model = road_end;
            break;
        case Model::Curve:
            model = road_curve;
            break;
        case Model::Bifurc:
            model = road_bifurc;
            break;
        case Model::Cross:
            model = road_cross;
            break;
    }
    is_end = choice.end;
    is_bifurc = choice.bifurc;
    if (model.empty()) return;
    fw::GameObject* instance = engine().instantiate(model, &gameObject());
    if (!instance) return;
    instance->setPosition(Map::getTiledCoordinates(position));
    instance->setEulerAngles({0, 90.0f * choice.quarterTurns, 0});
    road = instance;
    track = instance->getComponent<Track>();
    if (track) track->UpdateState(editor_state());
}

void BuildingTrack::checkNeighbours(const std::string& code) {
    static constexpr int dx[4] = {0, 1, 0, -1}, dz[4] = {1, 0, -1, 0};
    std::string next = code;
    const Map* map = GameData::map_tracks.get();
    for (std::size_t i = 0; i < next.size() && i < 4; ++i) {
        if (next[i] != '1') continue;
        const auto* neighbour =
            map ? dynamic_cast<const BuildingTrack*>(map->getCell(position.x + dx[i], position.z + dz[i]))
                : nullptr;
        // The opposite side lies two places on: x + 1 (place 1) is answered by x - 1 (place 3).
        const std::size_t back = (i + 2) % 4;
        const bool pointsBack = neighbour && neighbour->current_orientation.size() == 4 &&
                                neighbour->current_orientation[back] == '1';
        if (!pointsBack) next[i] = '0';
    }
    setOrientation(next);
}

bool BuildingTrack::FixPositionImp() {
    const Map* map = GameData::map_tracks.get();
    if (!map) return false;
    const std::string code = map->getRoadsAround(position.x, position.z);
    if (code == current_orientation) return false;
    setOrientation(code);
    return true;
}

void BuildingTrack::editorStateChange() {
    if (track) track->UpdateState(editor_state());
}

void BuildingTrack::onDestroy() {
    if (road) road->destroy();
}
