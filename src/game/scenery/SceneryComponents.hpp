#pragma once
// The scenery's component types: the diorama (board, sun, scenery) and the models of pieces.

namespace fw {
class ComponentRegistry;
}

void registerSceneryComponents(fw::ComponentRegistry& registry);
