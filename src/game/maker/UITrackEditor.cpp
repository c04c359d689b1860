/*
 * Keeps the track panel in step with the map editor's selection and passes its buttons' clicks on.
 * `start` subscribes to the selection event and wires the buttons, and `onDestroy` ends the
 * subscription. The handlers read the selection afresh from the map editor when they run, so the
 * panel stores no copy of it that could go stale.
 */
#include "game/maker/UITrackEditor.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/gui/UiButton.hpp"
#include "game/maker/BuildingStateChanger.hpp"
#include "game/maker/BuildingTrack.hpp"
#include "game/maker/MakerTypes.hpp"
#include "game/maker/MapEditor.hpp"

namespace {

// Gives null for an empty selection, for several buildings, and for a single building that is not
// a track.
BuildingTrack* onlyTrack(const MapEditor& editor) {
    if (editor.building_selected.size() != 1) return nullptr;
    return dynamic_cast<BuildingTrack*>(editor.building_selected.front().get());
}

}  // namespace

void UITrackEditor::start() {
    if (panelBifurc) panelBifurc->setActive(false);
    if (panelTrack) panelTrack->setActive(false);
    fw::Ref<UITrackEditor> self = this;
    // The token is kept because it is the only means of removing this listener again in
    // `onDestroy`.
    if (map)
        token_ = map->TrackSelected.add([self] {
            // It listens only while its panel is up.
            if (self && self->isActiveAndEnabled()) self->onTrackSelected();
        });
    for (const auto& button : deleteButtons)
        if (button)
            button->addClickHandler([self] {
                if (self) self->ConfirmDelete();
            });
    const std::pair<fw::Ref<fw::UiButton>*, BifurcationType> states[] = {
        {&bothButton, BifurcationType::Both},
        {&rightButton, BifurcationType::Right},
        {&leftButton, BifurcationType::Left}};
    for (const auto& [button, state] : states)
        if (*button)
            (*button)->addClickHandler([self, state = state] {
                if (self) self->ChangeBifurcState(static_cast<int>(state));
            });
}

void UITrackEditor::onDestroy() {
    if (map) map->TrackSelected.remove(token_);
}

// The branch panel is hidden before the selection is examined, so it cannot stay up for a building
// that has no branch.
void UITrackEditor::onTrackSelected() {
    if (panelBifurc) panelBifurc->setActive(false);
    const BuildingTrack* track = map ? onlyTrack(*map) : nullptr;
    if (!track) return;
    if (panelBifurc) panelBifurc->setActive(track->is_bifurc);
    if (panelTrack) panelTrack->setActive(!track->is_bifurc);
}

void UITrackEditor::ChangeBifurcState(int t) {
    const BuildingTrack* track = map ? onlyTrack(*map) : nullptr;
    // The branch choice applies only to a single selected junction that already has its road
    // object; otherwise the click is ignored.
    if (!track || !track->is_bifurc || !track->road) return;
    if (auto* changer = track->road->getComponent<BuildingStateChanger>()) changer->setState(t);
}

void UITrackEditor::ConfirmDelete() {
    if (!map || map->building_selected.empty()) return;
    // The first building decides for the whole selection: if it is a track, the editor's delete
    // runs, and otherwise nothing happens.
    const Building* first = map->building_selected.front().get();
    if (first && first->type == BuildingType::Track) map->onDeleteButton();
}
