/*
 * Ties component type names, as scene files write them, to their classes in the registry it is
 * given. ProgressDemo also exposes its five public fields by name, so a scene can set them; the
 * other types are registered without fields.
 */
#include "game/progress/ProgressComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/progress/GameServicesTrain.hpp"
#include "game/progress/ProgressDemo.hpp"
#include "game/progress/Testplayerprefs.hpp"

void registerProgressComponents(fw::ComponentRegistry& registry) {
    registry.add<GameServicesBase>("GameServicesBase");
    registry.add<EditorGameServices>("EditorGameServices");
    registry.add<GameServices>("GameServices");
    registry.add<GameServicesTrain>("GameServicesTrain");
    registry.add<Testplayerprefs>("Testplayerprefs");
    registry.add<ProgressDemo>("ProgressDemo")
        .field("logro", &ProgressDemo::logro)
        .field("delay", &ProgressDemo::delay)
        .field("world", &ProgressDemo::world)
        .field("position", &ProgressDemo::position)
        .field("stars", &ProgressDemo::stars);
}
