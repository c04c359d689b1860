/*
 * Connects the tool bar's buttons to operations that switch panels, set the map editor's mode, and
 * save or load the map. Each panel switch goes through hideAll() first, so at most one of the
 * three panels is left open. Save and Load work on the map held in GameData, do nothing when there
 * is none, and report through the status line.
 */
#include "game/maker/UIMakerController.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/gui/UiButton.hpp"
#include "engine/gui/UiText.hpp"
#include "game/maker/GameData.hpp"
#include "game/maker/Map.hpp"
#include "game/maker/MapEditor.hpp"

void UIMakerController::start() {
    hideAll();
    const std::pair<fw::Ref<fw::UiButton>*, void (UIMakerController::*)()> wiring[] = {
        {&tracksButton, &UIMakerController::selectToolTracks},
        {&stationsButton, &UIMakerController::selectToolStations},
        {&settingsButton, &UIMakerController::selectSettings},
        {&saveButton, &UIMakerController::selectSave},
        {&loadButton, &UIMakerController::selectLoad},
        {&closeButton, &UIMakerController::closeSettings},
    };
    // The handlers hold a reference that is tested on each click, so a click after this component
    // is gone does nothing. The operation is captured by value because the table ends with
    // start().
    fw::Ref<UIMakerController> self = this;
    for (const auto& [button, operation] : wiring)
        if (*button)
            (*button)->addClickHandler([self, operation = operation] {
                if (self) (self.get()->*operation)();
            });
}

// Also withdraws a pending load confirmation: after Load has asked, changing panel means the next
// Load over unsaved changes asks again.
void UIMakerController::hideAll() {
    for (const auto& panel : {trackPanel, stationPanel, settingsPanel})
        if (panel) panel->setActive(false);
    confirm_load = false;
    say("");
}

void UIMakerController::say(const std::string& text) {
    if (statusText) statusText->text = text;
}

namespace {

// The comparison adds 1 for an occupied tile and 0 for an empty one, over all 729 tiles.
int trackCount(const Map& map) {
    int n = 0;
    for (int x = 0; x < Map::size_x; ++x)
        for (int z = 0; z < Map::size_z; ++z) n += map.getCell(x, z) != nullptr;
    return n;
}

std::string tiles(int n) {
    return std::to_string(n) + (n == 1 ? " track tile" : " track tiles");
}

}  // namespace

void UIMakerController::selectToolTracks() {
    hideAll();
    if (trackPanel) trackPanel->setActive(true);
    if (map_editor) map_editor->setBuildMode(BuildMode::Tracks, "");
}

void UIMakerController::selectToolStations() {
    hideAll();
    if (stationPanel) stationPanel->setActive(true);
    if (map_editor) map_editor->setBuildMode(BuildMode::Stations, "");
}

void UIMakerController::selectSettings() {
    hideAll();
    // Leaves no tool active behind the settings panel, and drops a press still waiting to become a
    // drag.
    if (map_editor) {
        map_editor->UnSelectAll();
        map_editor->mode = BuildMode::None;
        map_editor->waiting_drag_start = false;
    }
    if (settingsPanel) settingsPanel->setActive(true);
}

void UIMakerController::selectSave() {
    Map* map = GameData::map_tracks.get();
    if (!map) return;
    map->save();
    map->needs_save = false;
    confirm_load = false;
    say("Saved: " + tiles(trackCount(*map)) + ".");
}

void UIMakerController::selectLoad() {
    Map* map = GameData::map_tracks.get();
    if (!map) return;
    // The first press over unsaved changes only sets the flag and returns, leaving the map
    // untouched; the second falls through to the load. With nothing unsaved, one press is enough.
    if (map->needs_save && !confirm_load) {
        confirm_load = true;
        say("This map has changes that are not saved. Press Load again to replace them with the saved map.");
        return;
    }
    confirm_load = false;
    map->load();
    map->needs_save = false;
    say("Loaded the saved map: " + tiles(trackCount(*map)) + ".");
}
