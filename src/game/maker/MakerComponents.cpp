/*
 * Ties the maker's components and their settings to the names scene files use for them. One
 * function makes all the entries: each gives a component's name, then pairs field names with
 * members of the class. The two kinds of building also take in the fields registered for Building.
 * The strings are what scenes depend on, so a C++ member can be renamed freely, but changing its
 * string breaks the scenes that use it.
 */
#include "game/maker/MakerComponents.hpp"

#include "engine/gui/UiButton.hpp"
#include "engine/gui/UiText.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "game/maker/BuildingStateChanger.hpp"
#include "game/maker/BuildingStation.hpp"
#include "game/maker/BuildingTrack.hpp"
#include "game/maker/God.hpp"
#include "game/maker/MakerCameraControl.hpp"
#include "game/maker/MakerGroundGrid.hpp"
#include "game/maker/MakerTileModel.hpp"
#include "game/maker/MapEditor.hpp"
#include "game/maker/Track.hpp"
#include "game/maker/UIMakerController.hpp"
#include "game/maker/UIStationEditor.hpp"
#include "game/maker/UITrackEditor.hpp"
#include "game/maker/XMLWriter.hpp"

// Members that change while the maker runs, such as a building's `selected` or the camera's
// `dragging`, are not listed and start from their initialisers.
void registerMakerComponents(fw::ComponentRegistry& registry) {
    // "type" names the component in a scene file, so the building's type goes by another name.
    registry.add<Building>("Building")
        .field("buildingType", &Building::type)
        .field("state", &Building::state)
        .field("levels", &Building::levels)
        .field("production_alert", &Building::production_alert)
        .field("sizex", &Building::sizex)
        .field("sizez", &Building::sizez);
    // The templates are resource paths, not objects. The connection code is not a field: it
    // arrives through setOrientation, which also picks the model.
    registry.add<BuildingTrack>("BuildingTrack")
        .fields<Building>()
        .field("road_straight", &BuildingTrack::road_straight)
        .field("road_curve", &BuildingTrack::road_curve)
        .field("road_bifurc", &BuildingTrack::road_bifurc)
        .field("road_cross", &BuildingTrack::road_cross)
        .field("road_end", &BuildingTrack::road_end);
    // Unlike BuildingTrack, this class has no constructor that sets `type`, so it starts as
    // Building's default, Track, until "buildingType" gives another.
    registry.add<BuildingStation>("BuildingStation")
        .fields<Building>()
        .field("color", &BuildingStation::color)
        .field("objects", &BuildingStation::objects);
    registry.add<Track>("Track")
        .field("objects", &Track::objects)
        .field("normal", &Track::normal)
        .field("selected_mat", &Track::selected_mat)
        .field("good_pos", &Track::good_pos)
        .field("bad_pos", &Track::bad_pos);
    // The order of the list has meaning: branch one, branch two, then the third piece. The opening
    // state is not a field, since start() shows both branches.
    registry.add<BuildingStateChanger>("BuildingStateChanger").field("tracks", &BuildingStateChanger::tracks);
    registry.add<MakerTileModel>("MakerTileModel")
        .field("shape", &MakerTileModel::shape)
        .field("plateColor", &MakerTileModel::plateColor);
    registry.add<MakerGroundGrid>("MakerGroundGrid");
    // Take care with "reset_game": a scene that sets it deletes every stored key each time it
    // wakes.
    registry.add<God>("God")
        .field("map_editor", &God::map_editor)
        .field("reset_game", &God::reset_game)
        .field("load_at_start", &God::load_at_start);
    registry.add<MapEditor>("MapEditor");
    // "sensitivity" is a share of the distance to the ground, not a length: at 0.1, a wheel notch
    // from 200 units away moves the camera 20.
    registry.add<MakerCameraControl>("MakerCameraControl")
        .field("sensitivity", &MakerCameraControl::sensitivity)
        .field("minHeight", &MakerCameraControl::minHeight)
        .field("maxHeight", &MakerCameraControl::maxHeight);
    registry.add<UIMakerController>("UIMakerController")
        .field("trackPanel", &UIMakerController::trackPanel)
        .field("stationPanel", &UIMakerController::stationPanel)
        .field("settingsPanel", &UIMakerController::settingsPanel)
        .field("statusText", &UIMakerController::statusText)
        .field("map_editor", &UIMakerController::map_editor)
        .field("tracksButton", &UIMakerController::tracksButton)
        .field("stationsButton", &UIMakerController::stationsButton)
        .field("settingsButton", &UIMakerController::settingsButton)
        .field("saveButton", &UIMakerController::saveButton)
        .field("loadButton", &UIMakerController::loadButton)
        .field("closeButton", &UIMakerController::closeButton);
    // The spelling differs between the two panels, "delete_button" here and "deleteButtons" below,
    // and scenes have to match each.
    registry.add<UIStationEditor>("UIStationEditor").field("delete_button", &UIStationEditor::delete_button);
    registry.add<UITrackEditor>("UITrackEditor")
        .field("panelBifurc", &UITrackEditor::panelBifurc)
        .field("panelTrack", &UITrackEditor::panelTrack)
        .field("map", &UITrackEditor::map)
        .field("deleteButtons", &UITrackEditor::deleteButtons)
        .field("bothButton", &UITrackEditor::bothButton)
        .field("rightButton", &UITrackEditor::rightButton)
        .field("leftButton", &UITrackEditor::leftButton);
    registry.add<XMLWriter>("XMLWriter");
}
