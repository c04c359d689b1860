#pragma once
// The track tool. Dragging from an empty selection previews a straight run of track from the press
// to the pointer, along x or along z (whichever is longer; z on a tie), in the good-place material,
// or the wrong-place one on tiles off the map; the release commits it only when every tile is on
// the map, and re-tiles what it touched. Dragging with a selection moves the selected tracks.

#include "game/maker/ElementEditor.hpp"

#include <string>
#include <vector>

namespace fw {
class Engine;
}
class BuildingTrack;

class ElementEditorTrack : public ElementEditor {
public:
    // The template every track tile is made from.
    static constexpr const char* kTrackTemplate = "Prefabs/trackObject";

    explicit ElementEditorTrack(fw::Engine& engine);
    ~ElementEditorTrack() override;

    Vector3i start_track;
    std::vector<fw::Ref<BuildingTrack>> temporary_tracks;
    std::vector<fw::Ref<BuildingTrack>> tracks_pending_fix;
    bool allgood = true;
    std::string track = kTrackTemplate;

    bool isElementSelected(const Vector3i& pos) override;
    void CreateStartingTempElement(const Vector3i&, const std::string&) override {}
    void DestroySelectedElement(Building& selected) override;
    void StartDrag(const Vector3i& pos, Selection& selected) override;
    void UpdateDrag(const Vector3i& pos, Selection& selected) override;
    void EndDrag(const Vector3i& pos, Selection& selected) override;

    // A track tile at (x, z) with a code, not yet on the map; null (logged) if the template is bad.
    BuildingTrack* createSingleTrack(int x, int z, const std::string& orientation);
    void createTemporaryFullTrack(const Vector3i& pos);
    void createTemporaryTrack(int x, int z, const std::string& orientation);
    void confirmEdit();
    void endTrackEdit();
    void cancelTrackEdit();
    void addFixTrack(int x, int z);
    // The four tiles beside `at`: x + 1, x - 1, z + 1, z - 1.
    void addFixNeighbours(const Vector3i& at);
    void FixTracks();

private:
    fw::Engine& engine_;
};
