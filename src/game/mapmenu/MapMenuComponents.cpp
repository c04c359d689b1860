/*
 * Registers the map's components, tying each type and its fields to text names in the registry
 * passed in. The names are plain strings beside member pointers: renaming a member breaks the
 * build here, but a misspelt or outdated string does not. A new field needs its own entry to be
 * reachable by name.
 */
#include "game/mapmenu/MapMenuComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/mapmenu/CameraFollow2.hpp"
#include "game/mapmenu/CloudMove.hpp"
#include "game/mapmenu/HighlightSelect.hpp"
#include "game/mapmenu/LevelStation.hpp"
#include "game/mapmenu/MapMenuButton.hpp"
#include "game/mapmenu/MapSigns.hpp"
#include "game/mapmenu/SemaforoSwitcher.hpp"

void registerMapMenuComponents(fw::ComponentRegistry& registry) {
    // `world` and `level` both count from 0. The order of `stars` matters, as the markers are lit
    // from the front of the list.
    registry.add<LevelStation>("LevelStation")
        .field("world", &LevelStation::world)
        .field("level", &LevelStation::level)
        .field("highlight", &LevelStation::highlight)
        .field("station", &LevelStation::station)
        .field("material_active", &LevelStation::material_active)
        .field("material_locked", &LevelStation::material_locked)
        .field("material_complete", &LevelStation::material_complete)
        .field("panel_complete", &LevelStation::panel_complete)
        .field("panel_locked", &LevelStation::panel_locked)
        .field("panel_required_stars", &LevelStation::panel_required_stars)
        .field("stars", &LevelStation::stars)
        .field("num_requireds", &LevelStation::num_requireds)
        .field("flag", &LevelStation::flag)
        .field("semaforo", &LevelStation::semaforo)
        .field("vias", &LevelStation::vias);
    // `active_color` is also the tint the glow takes when it awakes, before any state is set.
    registry.add<HighlightSelect>("HighlightSelect")
        .field("locked_color", &HighlightSelect::locked_color)
        .field("active_color", &HighlightSelect::active_color)
        .field("complete_color", &HighlightSelect::complete_color)
        .field("obj", &HighlightSelect::obj);
    registry.add<SemaforoSwitcher>("SemaforoSwitcher")
        .field("semaforoRojo", &SemaforoSwitcher::semaforoRojo)
        .field("semaforoVerde", &SemaforoSwitcher::semaforoVerde)
        .field("semaforo", &SemaforoSwitcher::semaforo)
        .field("light_flare", &SemaforoSwitcher::light_flare);
    // A registered `offset` lasts only without an anchor; with one, `start` measures it anew.
    registry.add<CameraFollow2>("CameraFollow2")
        .field("anchor", &CameraFollow2::anchor)
        .field("offset", &CameraFollow2::offset);
    // `speed` is the middle of the random range, and `start` overwrites it with the cloud's own
    // speed.
    registry.add<CloudMove>("CloudMove")
        .field("speed", &CloudMove::speed)
        .field("speed_variation", &CloudMove::speed_variation)
        .field("minx", &CloudMove::minx)
        .field("maxx", &CloudMove::maxx)
        .field("miny", &CloudMove::miny)
        .field("maxy", &CloudMove::maxy)
        .field("minz", &CloudMove::minz)
        .field("maxz", &CloudMove::maxz);
    registry.add<MapSigns>("MapSigns").field("fontSize", &MapSigns::fontSize);
    registry.add<MapMenuButton>("MapMenuButton").field("scene", &MapMenuButton::scene);
    // Has no fields: the scene it returns to comes from `LevelSelection`.
    registry.add<MapBack>("MapBack");
}
