/*
 * Turns a drag into track tiles. With nothing selected, each UpdateDrag throws the preview away
 * and builds it again from start_track, which StartDrag must have set; EndDrag then puts the
 * previews on the map through confirmEdit and endTrackEdit. With a selection, the buildings
 * themselves are shifted and EndDrag passes the move to the map. Either way, changed tiles collect
 * in tracks_pending_fix, and FixTracks gives them new codes once the map holds its new layout.
 */
#include "game/maker/ElementEditorTrack.hpp"

#include "engine/core/Engine.hpp"
#include "game/maker/BuildingTrack.hpp"
#include "game/maker/GameData.hpp"

#include <cstdlib>

ElementEditorTrack::ElementEditorTrack(fw::Engine& engine) : engine_(engine) {}

ElementEditorTrack::~ElementEditorTrack() = default;

// Tells whether the tile is occupied; the selection plays no part.
bool ElementEditorTrack::isElementSelected(const Vector3i& pos) {
    return GameData::map_tracks && GameData::map_tracks->existsBuilding(pos.x, pos.z);
}

BuildingTrack* ElementEditorTrack::createSingleTrack(int x, int z, const std::string& orientation) {
    fw::GameObject* object = engine_.instantiate(track);
    BuildingTrack* building = object ? object->getComponent<BuildingTrack>() : nullptr;
    if (!building) {
        if (object) object->destroy();
        engine_.log().error("maker: the template '" + track + "' has no BuildingTrack");
        return nullptr;
    }
    // The position goes first because setOrientation picks and places the model by it.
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
    // One bad tile is enough to spoil the whole run.
    if (!good) allgood = false;
}

void ElementEditorTrack::createTemporaryFullTrack(const Vector3i& pos) {
    cancelTrackEdit();
    allgood = true;
    if (pos.x == start_track.x && pos.z == start_track.z) return;
    const int dx = pos.x - start_track.x, dz = pos.z - start_track.z;
    // From (2, 3) to (5, 4), dx is 3 and dz is 1, so four tiles run from x 2 to x 5 at z 3, both
    // ends included.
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
        // The whole drag is added to the backed-up tile, so repeated calls don't add up: backup x
        // 4, dragged from 2 to 5, gives 7.
        b->setPosition(b->position_backup.x + pos.x - start_track.x,
                       b->position_backup.z + pos.z - start_track.z);
        b->setEditorPosition(map && map->checkPosition(*b));
    }
}

void ElementEditorTrack::EndDrag(const Vector3i&, Selection& selected) {
    if (!temporary_tracks.empty()) {
        confirmEdit();
        return;
    }
    if (selected.empty() || !allgood) return;
    Map* map = GameData::map_tracks.get();
    if (!map) return;
    for (const auto& b : selected) {
        if (!b) continue;
        // Both tiles are copied while position_backup still holds the tile being left; the fixes
        // wait until the whole selection has been handled.
        const Vector3i from = b->position_backup, to = b->position;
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
    // endTrackEdit has emptied the list by now, so committed tiles survive; only previews left
    // over because there was no map are destroyed.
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
        if (existing) {
            // The flag is cleared so that an existing tile can gain connections where the run
            // crosses it, while a new tile keeps to its straight line.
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
    temporary_tracks.clear();
    FixTracks();
    // This needs a second pass: a link can be checked only once the neighbours have their new
    // codes.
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
    const auto pending = std::move(tracks_pending_fix);
    tracks_pending_fix = {};
    for (const auto& t : pending) {
        if (!t) continue;
        // The state is reset first so that a rebuilt model takes the normal look.
        t->set_editor_state(BuildingEditorState::Normal);
        t->FixPositionImp();
    }
}

void ElementEditorTrack::DestroySelectedElement(Building& b) {
    Map* map = GameData::map_tracks.get();
    if (!map) return;
    // The tile is copied before the building goes, as its neighbours are looked up afterwards.
    const Vector3i at = b.position;
    map->deleteBuild(b);
    addFixNeighbours(at);
    FixTracks();
}
