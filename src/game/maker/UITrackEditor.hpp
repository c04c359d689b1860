#pragma once
// The track tool's panel: with one three- or four-way tile selected it shows the branch choice
// (`panelBifurc`), with any other single track the track panel; delete removes the selection.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace fw {
class GameObject;
class UiButton;
}  // namespace fw
class MapEditor;

class UITrackEditor : public fw::Component {
public:
    fw::Ref<fw::GameObject> panelBifurc, panelTrack;
    fw::Ref<MapEditor> map;
    // The buttons that call the operations below.
    std::vector<fw::Ref<fw::UiButton>> deleteButtons;
    fw::Ref<fw::UiButton> bothButton, rightButton, leftButton;

    void start() override;
    void onDestroy() override;
    void onTrackSelected();
    void ChangeBifurcState(int t);
    void ConfirmDelete();

private:
    int token_ = 0;
};
