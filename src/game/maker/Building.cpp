/*
 * Holds what buildings share: grid position, level, editor state and saved text, with hooks for
 * the specific kinds. ToString writes a head of common fields, then "=" and the building's own
 * data; loadData takes the level from that head, passes the rest to loadDataImp and sets the
 * building working, which lets UpdateBuilding through.
 */
#include "game/maker/Building.hpp"

#include "engine/core/Engine.hpp"
#include "game/maker/Map.hpp"

#include <charconv>
#include <cmath>

void Building::set_editor_state(BuildingEditorState s) {
    // The hook runs on real changes only, so setting the same state repeatedly costs nothing.
    if (s == _editor_state) return;
    _editor_state = s;
    editorStateChange();
}

void Building::start() {
    if (production_alert) production_alert->setActive(false);
    faceAlertToCamera();
}

void Building::lateUpdate() {
    faceAlertToCamera();
}

void Building::faceAlertToCamera() {
    if (!production_alert || !production_alert->activeInHierarchy()) return;
    if (fw::GameObject* camera = engine().findWithTagFirst("MainCamera"))
        production_alert->setRotation(camera->rotation());
}

std::string Building::ToString() const {
    // Headings are whole quarter turns in the maker; the shortest text that reads back the same.
    float heading = gameObject().heading();
    // Three decimals hide float noise, so 89.99999 is saved as 90. The zero test below also turns
    // -0 into plain 0.
    const float rounded = std::round(heading * 1000) / 1000;
    char number[32];
    auto [end, error] = std::to_chars(number, number + sizeof number, rounded == 0 ? 0.0f : rounded);
    const std::string headingText = error == std::errc() ? std::string(number, end) : "0";
    // Level must stay the sixth field, because loadData counts commas to reach it.
    return std::to_string(position.x) + "," + std::to_string(position.z) + "," +
           std::string(buildingTypeName(type)) + "," + headingText + "," + gameObject().name() + "," +
           std::to_string(level) + "=" + ToStringImp();
}

void Building::setPosition(int px, int pz) {
    position = Vector3i(px, 0, pz);
    gameObject().setPosition(Map::getTiledCoordinates(position));
}

void Building::setLevel(int l) {
    // Levels count from 1; with three objects 1 to 3 are accepted, and anything else keeps the
    // current level.
    if (l <= 0 || l > static_cast<int>(levels.size())) return;
    level = l;
    // All go off before the chosen one goes on, so an object listed for several levels still ends
    // up shown.
    for (const auto& object : levels)
        if (object) object->setActive(false);
    if (levels[l - 1]) levels[l - 1]->setActive(true);
}

void Building::initBuilding() {
    setLevel(1);
    buildingStart();
}

void Building::UpdateBuilding(float secs) {
    if (state == BuildingState::FullyWorking) buildingUpdate(secs);
}

void Building::setEditorPosition(bool good) {
    set_editor_state(good ? BuildingEditorState::GoodPosition : BuildingEditorState::WrongPosition);
}

bool Building::fixPosition() {
    set_editor_state(BuildingEditorState::Normal);
    return FixPositionImp();
}

void Building::select() {
    set_editor_state(BuildingEditorState::Selected);
    selected = true;
    // Remembers where the building stood when it was selected.
    position_backup = Vector3i(position);
}

void Building::unselect() {
    set_editor_state(BuildingEditorState::Normal);
    selected = false;
}

void Building::loadData(const std::string& data) {
    const std::size_t equals = data.find('=');
    const std::string head = data.substr(0, equals);
    // The sixth comma-separated field is the level.
    std::size_t start = 0;
    // Skips five commas: in "3,7,T,90,N,2=" the scan stops at 2. With fewer commas the level is
    // left unchanged.
    for (int i = 0; i < 5 && start != std::string::npos; ++i) {
        start = head.find(',', start);
        if (start != std::string::npos) ++start;
    }
    if (start != std::string::npos) {
        const std::size_t end = head.find(',', start);
        const std::string field =
            head.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int l = 0;
        auto [last, error] = std::from_chars(field.data(), field.data() + field.size(), l);
        // The whole field must be a number, so "2x" is ignored; setLevel then checks the range.
        if (error == std::errc() && last == field.data() + field.size()) setLevel(l);
    }
    // Without "=" the hook still runs, with empty text.
    loadDataImp(equals == std::string::npos ? std::string() : data.substr(equals + 1));
    state = BuildingState::FullyWorking;
}
