/*
 * Gives the registry three component types, each under a string name, and ties a string name to
 * each listed field's member pointer, so that types and fields can be found by text. Data that
 * uses these names must match the strings exactly.
 */
#include "game/scenery/SceneryComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/look/ShapeMark.hpp"
#include "game/scenery/Diorama.hpp"
#include "game/scenery/PieceLook.hpp"

void registerSceneryComponents(fw::ComponentRegistry& registry) {
    registry.add<Diorama>("Diorama")
        .field("style", &Diorama::style)
        .field("size", &Diorama::size)
        .field("scenery", &Diorama::scenery)
        .field("seed", &Diorama::seed);
    registry.add<PieceLook>("PieceLook")
        .field("kind", &PieceLook::kind)
        .field("color", &PieceLook::color)
        .field("era", &PieceLook::era)
        .field("variant", &PieceLook::variant)
        .field("castShadows", &PieceLook::castShadows);
    registry.add<ShapeMark>("ShapeMark")
        .field("color", &ShapeMark::color)
        .field("diameter", &ShapeMark::diameter);
}
