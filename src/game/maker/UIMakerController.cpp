/*
 * Connects the tool bar's buttons to the panels and to the map editor's build mode. Each operation
 * that opens a panel hides all three first, so at most one of them is left up by a click. Save and
 * load bypass the editor and go to the shared map in `GameData`, doing nothing while there is
 * none.
 */
#include "game/maker/UIMakerController.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/gui/UiButton.hpp"
#include "game/maker/GameData.hpp"
#include "game/maker/MapEditor.hpp"

void UIMakerController::start() {
    hideAll();
    // The table holds the addresses of the button members, so an unset button is found and skipped
    // in the loop.
    const std::pair<fw::Ref<fw::UiButton>*, void (UIMakerController::*)()> wiring[] = {
        {&tracksButton, &UIMakerController::selectToolTracks},
        {&stationsButton, &UIMakerController::selectToolStations},
        {&settingsButton, &UIMakerController::selectSettings},
        {&saveButton, &UIMakerController::selectSave},
        {&loadButton, &UIMakerController::selectLoad},
        {&closeButton, &UIMakerController::closeSettings},
    };
    // The handlers keep this reference and test it at each click. The operation is copied into
    // them because the table ends with `start`.
    fw::Ref<UIMakerController> self = this;
    for (const auto& [button, operation] : wiring)
        if (*button)
            (*button)->addClickHandler([self, operation = operation] {
                if (self) (self.get()->*operation)();
            });
}

void UIMakerController::hideAll() {
    for (const auto& panel : {trackPanel, stationPanel, settingsPanel})
        if (panel) panel->setActive(false);
}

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

// Opening the settings also puts the map editor to rest: the selection is cleared, no tool is
// active, and a press still waiting to become a drag is dropped.
void UIMakerController::selectSettings() {
    hideAll();
    if (map_editor) {
        map_editor->UnSelectAll();
        map_editor->mode = BuildMode::None;
        map_editor->waiting_drag_start = false;
    }
    if (settingsPanel) settingsPanel->setActive(true);
}

void UIMakerController::selectSave() {
    if (GameData::map_tracks) GameData::map_tracks->save();
}

void UIMakerController::selectLoad() {
    if (GameData::map_tracks) GameData::map_tracks->load();
}
