/*
 * Turns presses, drags and releases on the map into track. With nothing selected, each update
 * throws the preview tiles away and builds a new straight run, which the release lays on the map.
 * With a selection, the updates slide the selected buildings and the release tells the map.
 * `allgood` carries the last update's verdict to the release, and tracks whose links may have
 * changed wait in `tracks_pending_fix` until FixTracks re-tiles them.
 */
#include "game/maker/ElementEditorTrack.hpp"

#include "engine/core/Engine.hpp"
#include "game/maker/BuildingTrack.hpp"
#include "game/maker/GameData.hpp"

#include <cstdlib>

ElementEditorTrack::ElementEditorTrack(fw::Engine& engine) : engine_(engine) {}

ElementEditorTrack::~ElementEditorTrack() = default;

bool ElementEditorTrack::isElementSelected(const Vector3i& pos) {
    return GameData::map_tracks && GameData::map_tracks->existsBuilding(pos.x, pos.z);
}

// The caller must put the returned tile on the map or destroy it. An object without a
// BuildingTrack is destroyed here, so it does not linger in the scene.
BuildingTrack* ElementEditorTrack::createSingleTrack(int x, int z, const std::string& orientation) {
    fw::GameObject* object = engine_.instantiate(track);
    BuildingTrack* building = object ? object->getComponent<BuildingTrack>() : nullptr;
    if (!building) {
        if (object) object->destroy();
        engine_.log().error("maker: the template '" + track + "' has no BuildingTrack");
        return nullptr;
    }
    building->setPosition(x, z);
    building->setOrientation(orientation);
    return building;
}

void ElementEditorTrack::createTemporaryTrack(int x, int z, const std::string& orientation) {
    BuildingTrack* building = createSingleTrack(x, z, orientation);
    if (!building) {
        allgood = false;
        return;
    }
    building->building_angle = orientation == "1010" ? 1 : 2;
    temporary_tracks.push_back(building);
    const bool good = GameData::map_tracks && GameData::map_tracks->checkPosition(*building);
    building->setEditorPosition(good);
    if (!good) allgood = false;
}

void ElementEditorTrack::createTemporaryFullTrack(const Vector3i& pos) {
    cancelTrackEdit();
    allgood = true;
    if (pos.x == start_track.x && pos.z == start_track.z) return;
    const int dx = pos.x - start_track.x, dz = pos.z - start_track.z;
    // The longer axis wins and the other offset is dropped: from (2, 5) to (6, 3), dx = 4 and dz =
    // -2, so five tiles run from x = 2 to 6 at z = 5. Testing for the end after laying a tile
    // includes the pointer's own.
    if (std::abs(dz) < std::abs(dx)) {
        const int step = dx > 0 ? 1 : -1;
        for (int x = start_track.x;; x += step) {
            createTemporaryTrack(x, start_track.z, "0101");
            if (x == pos.x) break;
        }
    } else {
        const int step = dz > 0 ? 1 : -1;
        for (int z = start_track.z;; z += step) {
            createTemporaryTrack(start_track.x, z, "1010");
            if (z == pos.z) break;
        }
    }
}

void ElementEditorTrack::StartDrag(const Vector3i& pos, Selection&) {
    cancelTrackEdit();
    start_track = pos;
}

void ElementEditorTrack::UpdateDrag(const Vector3i& pos, Selection& selected) {
    if (selected.empty()) {
        createTemporaryFullTrack(pos);
        return;
    }
    allgood = true;
    const Map* map = GameData::map_tracks.get();
    for (const auto& b : selected) {
        if (!b) continue;
        // Counted from the backup position, so repeated updates do not add up: a track from x = 4,
        // pressed at 10 with the pointer at 12, goes to 6 each time.
        b->setPosition(b->position_backup.x + pos.x - start_track.x,
                       b->position_backup.z + pos.z - start_track.z);
    }
    // A selection lands only where every one of its tiles is on the map and free, or is left by a
    // track of the selection itself: a track dropped on another would hide it from the map (drawn,
    // never saved nor selectable), and one dropped off the map would be lost. The preview shows
    // each tile's verdict.
    for (const auto& b : selected) {
        if (!b) continue;
        bool good = map && map->checkPosition(*b);
        // Without a map `good` is already false, so the loops do not run and the null `map` is not
        // touched.
        for (int dx = 0; good && dx < b->sizex; ++dx)
            for (int dz = 0; good && dz < b->sizez; ++dz) {
                const Building* under = map->getCell(b->position.x + dx, b->position.z + dz);
                good = !under || under->selected;
            }
        b->setEditorPosition(good);
        if (!good) allgood = false;
    }
}

void ElementEditorTrack::EndDrag(const Vector3i&, Selection& selected) {
    if (!temporary_tracks.empty()) {
        confirmEdit();
        return;
    }
    if (selected.empty()) return;
    Map* map = GameData::map_tracks.get();
    if (!map) return;
    if (!allgood) {
        // Refused: the selection goes back where it was, still selected.
        for (const auto& b : selected) {
            if (!b) continue;
            b->setPosition(b->position_backup.x, b->position_backup.z);
            b->set_editor_state(BuildingEditorState::Selected);
        }
        // StartDrag leaves this flag alone, so a refusal left standing would also block a release
        // that had no update before it.
        allgood = true;
        return;
    }
    bool moved = false;
    for (const auto& b : selected)
        if (b && b->position != b->position_backup) moved = true;
    if (moved) map->needs_save = true;
    for (const auto& b : selected) {
        if (!b) continue;
        const Vector3i from = b->position_backup, to = b->position;
        // Tracks beside the old tile lose a neighbour and those beside the new one gain one. The
        // moved track is queued after moveBuilding because addFixTrack looks it up on the map.
        addFixNeighbours(from);
        addFixNeighbours(to);
        map->moveBuilding(*b);
        addFixTrack(to.x, to.z);
    }
    FixTracks();
}

void ElementEditorTrack::confirmEdit() {
    if (!allgood) return;
    endTrackEdit();
    // The list is empty by now unless there was no map to lay the run on; then this destroys the
    // previews.
    cancelTrackEdit();
    if (GameData::map_tracks) GameData::map_tracks->needs_save = true;
}

void ElementEditorTrack::endTrackEdit() {
    Map* map = GameData::map_tracks.get();
    if (!map) return;
    std::vector<fw::Ref<BuildingTrack>> touched;
    for (const auto& preview : temporary_tracks) {
        if (!preview) continue;
        auto* existing = dynamic_cast<BuildingTrack*>(map->getCell(preview->position));
        // Where a run crosses existing track, the old tile stays and the preview goes. Clearing
        // fix_straight lets the old tile take new connections, while a new tile keeps to those of
        // its straight code.
        if (existing) {
            existing->fix_straight = false;
            tracks_pending_fix.push_back(existing);
            touched.push_back(existing);
            preview->gameObject().destroy();
        } else {
            map->setBuilding(*preview);
            preview->fix_straight = true;
            tracks_pending_fix.push_back(preview);
            touched.push_back(preview);
        }
    }
    // Previews now on the map must leave this list, or the next cancelTrackEdit would destroy
    // them.
    temporary_tracks.clear();
    FixTracks();
    // A separate pass, since a code can be checked against its neighbours' codes only once
    // FixTracks has gone over them.
    for (const auto& t : touched)
        if (t) t->checkNeighbours(t->current_orientation);
    map->needs_save = true;
}

void ElementEditorTrack::cancelTrackEdit() {
    for (const auto& preview : temporary_tracks)
        if (preview) preview->gameObject().destroy();
    temporary_tracks.clear();
}

void ElementEditorTrack::addFixTrack(int x, int z) {
    const Map* map = GameData::map_tracks.get();
    if (auto* t = map ? dynamic_cast<BuildingTrack*>(map->getCell(x, z)) : nullptr)
        tracks_pending_fix.push_back(t);
}

void ElementEditorTrack::addFixNeighbours(const Vector3i& at) {
    addFixTrack(at.x + 1, at.z);
    addFixTrack(at.x - 1, at.z);
    addFixTrack(at.x, at.z + 1);
    addFixTrack(at.x, at.z - 1);
}

void ElementEditorTrack::FixTracks() {
    if (tracks_pending_fix.empty()) return;
    // Emptied before the loop, so a track queued during a fix waits for the next call instead of
    // changing the list being walked.
    const auto pending = std::move(tracks_pending_fix);
    tracks_pending_fix = {};
    for (const auto& t : pending) {
        if (!t) continue;
        // A re-tiled track keeps the look of what it is: a selected one still looks selected.
        t->set_editor_state(t->selected ? BuildingEditorState::Selected : BuildingEditorState::Normal);
        t->FixPositionImp();
    }
}

void ElementEditorTrack::DestroySelectedElement(Building& b) {
    Map* map = GameData::map_tracks.get();
    if (!map) return;
    // Copied first, because the neighbours are looked up after the building is deleted.
    const Vector3i at = b.position;
    map->deleteBuild(b);
    map->needs_save = true;
    addFixNeighbours(at);
    FixTracks();
}
