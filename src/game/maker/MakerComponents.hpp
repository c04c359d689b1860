#pragma once
// The level maker's components, for scene files.

namespace fw {
class ComponentRegistry;
}

void registerMakerComponents(fw::ComponentRegistry& registry);
