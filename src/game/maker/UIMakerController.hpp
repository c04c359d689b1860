#pragma once
// The maker's tool bar: the track and station tools, and the settings panel with save and load.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace fw {
class GameObject;
class UiButton;
}  // namespace fw
class MapEditor;

class UIMakerController : public fw::Component {
public:
    fw::Ref<fw::GameObject> trackPanel, stationPanel, settingsPanel;
    fw::Ref<MapEditor> map_editor;
    // The buttons that call the operations below.
    fw::Ref<fw::UiButton> tracksButton, stationsButton, settingsButton, saveButton, loadButton, closeButton;

    void start() override;
    void closeSettings() { hideAll(); }
    void selectToolTracks();
    void selectToolStations();
    void selectSettings();
    void selectSave();
    void selectLoad();

private:
    void hideAll();
};
