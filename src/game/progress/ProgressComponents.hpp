#pragma once
// The progress family's component types for scene files: the game-service facade and its
// substitutes, the preference-store test behaviour and the progress demo.

namespace fw {
class ComponentRegistry;
}

void registerProgressComponents(fw::ComponentRegistry& registry);
