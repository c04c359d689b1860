#pragma once
// The maker's tool bar: the track and station tools, and the settings panel with save and load.
// The panel's status line says what Save and Load did; Load over changes not yet saved first asks,
// and a second press of Load replaces them.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

#include <string>

namespace fw {
class GameObject;
class UiButton;
class UiText;
}  // namespace fw
class MapEditor;

class UIMakerController : public fw::Component {
public:
    fw::Ref<fw::GameObject> trackPanel, stationPanel, settingsPanel;
    fw::Ref<MapEditor> map_editor;
    // The buttons that call the operations below.
    fw::Ref<fw::UiButton> tracksButton, stationsButton, settingsButton, saveButton, loadButton, closeButton;
    fw::Ref<fw::UiText> statusText;  // the settings panel's status line
    bool confirm_load = false;       // Load was pressed over unsaved changes: the next press loads

    void start() override;
    void closeSettings() { hideAll(); }
    void selectToolTracks();
    void selectToolStations();
    void selectSettings();
    void selectSave();
    void selectLoad();

private:
    void hideAll();
    void say(const std::string& text);
};
