/*
 * Turns pointer input into calls on the current building tool and keeps the list of selected
 * buildings. update() follows one drag at a time, from press through hold to release, and hands
 * each stage to the tool together with the selection. A release on the tile where the press began
 * also counts as a click and goes to trySelectElement(). Changes to the selection are announced
 * through TrackSelected, whose listeners are held by token.
 */
#include "game/maker/MapEditor.hpp"

#include "engine/core/Engine.hpp"
#include "engine/gui/UiSelectable.hpp"
#include "game/maker/Building.hpp"
#include "game/maker/ElementEditorStation.hpp"
#include "game/maker/ElementEditorTrack.hpp"
#include "game/maker/GameData.hpp"
#include "game/maker/God.hpp"

#include <algorithm>

// Tokens count up and are not reused, so removing an old one twice cannot drop a newer listener.
int MapEditor::Event::add(std::function<void()> listener) {
    listeners_.emplace_back(++next_, std::move(listener));
    return next_;
}

void MapEditor::Event::remove(int token) {
    std::erase_if(listeners_, [&](const auto& l) { return l.first == token; });
}

// Working on the copy, a listener added during a raise is first called at the next one, and one
// removed meanwhile is still called this time.
void MapEditor::Event::raise() const {
    const auto listeners = listeners_;  // a listener may come or go while it runs
    for (const auto& l : listeners) l.second();
}

void MapEditor::awake() {
    editors[BuildMode::Tracks] = std::make_unique<ElementEditorTrack>(engine());
}

ElementEditorTrack* MapEditor::trackEditor() const {
    const auto found = editors.find(BuildMode::Tracks);
    // The cast holds because awake() stores an ElementEditorTrack under this key; before awake()
    // the result is null.
    return found == editors.end() ? nullptr : static_cast<ElementEditorTrack*>(found->second.get());
}

ElementEditor* MapEditor::editor() const {
    const auto found = editors.find(mode);
    return found == editors.end() ? nullptr : found->second.get();
}

bool MapEditor::pointerOverButton(fw::Engine& engine) {
    return pointerOverButtonAt(engine, engine.input().pointerPosition());
}

bool MapEditor::pointerOverButtonAt(fw::Engine& engine, fw::Vec2 pointer) {
    // Widgets that are disabled or not interactable do not block the map beneath them.
    for (const fw::UiSelectable* widget : engine.findObjectsOfType<fw::UiSelectable>())
        if (widget->isActiveAndEnabled() && widget->interactable && widget->screenRect().contains(pointer))
            return true;
    return false;
}

// These numbers are not BuildMode's values: 2 selects Trains, which is 3 in the enumeration.
// Numbers outside 0 to 2 change nothing.
void MapEditor::setBuildMode(int m) {
    switch (m) {
        case 0:
            mode = BuildMode::None;
            waiting_drag_start = false;
            break;
        case 1:
            setBuildMode(BuildMode::Tracks, "");
            break;
        case 2:
            setBuildMode(BuildMode::Trains, "");
            break;
        default:
            break;
    }
}

void MapEditor::setBuildMode(BuildMode m, const std::string&) {
    mode = m;
    waiting_drag_start = m == BuildMode::Tracks || m == BuildMode::Stations;
    if (m == BuildMode::Tracks || m == BuildMode::Stations || m == BuildMode::Trains)
        if (God* god = God::Instance.get()) god->current_game_mode = GameMode::Editor;
}

void MapEditor::update() {
    if (mode == BuildMode::None || !GameData::map_tracks) return;
    const fw::Input& input = engine().input();
    const bool overButton = pointerOverButton(engine());
    const Vector3i tile = GameData::map_tracks->getHitPointInt();
    ElementEditor* tool = mode == BuildMode::Tracks ? editor() : nullptr;
    if (!drag_started) {
        // A press over a button starts no drag, so using the interface does not build on the tile
        // behind it.
        if (waiting_drag_start && input.pointerDown() && !overButton) {
            start_drag = tile;
            drag_started = true;
            if (tool) tool->StartDrag(tile, building_selected);
        }
    } else if (input.pointerHeld()) {
        if (!overButton && tool) tool->UpdateDrag(tile, building_selected);
    } else {
        // Release is handled even over a button, or the drag would stay open.
        drag_started = false;
        waiting_drag_start = true;
        if (tool) tool->EndDrag(tile, building_selected);
        // Press and release on (4, 4) selects there; a drag released on (6, 4) does not. The
        // tool's EndDrag comes first, so selection sees the map as the tool left it.
        if (tile == start_drag) trySelectElement(tile);
    }
}

void MapEditor::trySelectElement(const Vector3i& pos) {
    const Map& map = *GameData::map_tracks;
    Building* b = map.getCell(pos);
    if (!b) {
        UnSelectAll();
        return;
    }
    // A click on a selected building takes out that one alone, whatever keys are held.
    if (b->selected) {
        b->set_editor_state(BuildingEditorState::Normal);
        b->selected = false;
        std::erase_if(building_selected, [&](const fw::Ref<Building>& s) { return s.get() == b; });
        TrackSelected.raise();
        return;
    }
    const fw::Input& input = engine().input();
    if (!input.controlHeld()) {
        // Shift extends from the newest entry in the list.
        Building* last = building_selected.empty() ? nullptr : building_selected.back().get();
        if (input.shiftHeld() && last) {
            const auto selectRun = [&](bool column) {
                const int from = column ? last->position.z : last->position.x;
                const int to = column ? pos.z : pos.x;
                // Works in either direction: from x = 7 to a click at x = 4 it visits 4, 5, 6 and
                // 7, skipping empty tiles.
                for (int i = std::min(from, to); i <= std::max(from, to); ++i) {
                    Building* on = column ? map.getCell(pos.x, i) : map.getCell(i, pos.z);
                    if (!on) continue;
                    on->select();
                    building_selected.push_back(on);
                }
                TrackSelected.raise();
            };
            // A shift click sharing neither column nor row with the last building falls through,
            // and adds just the clicked one to the selection.
            if (pos.x == last->position.x) return selectRun(true);
            if (pos.z == last->position.z) return selectRun(false);
        } else if (!input.shiftHeld()) {
            UnSelectAll();
        }
    }
    b->select();
    building_selected.push_back(b);
    TrackSelected.raise();
}

void MapEditor::UnSelectAll() {
    for (const auto& b : building_selected)
        if (b) b->unselect();
    building_selected = {};
    TrackSelected.raise();
}

void MapEditor::onDeleteButton() {
    ElementEditorTrack* tool = trackEditor();
    // Moved into a local first, so the loop does not depend on building_selected, which is already
    // empty while the tool destroys tracks.
    const auto selection = std::move(building_selected);
    building_selected = {};
    for (const auto& b : selection)
        if (b && b->type == BuildingType::Track && tool) tool->DestroySelectedElement(*b);
    TrackSelected.raise();
}
