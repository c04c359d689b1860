#pragma once
// The switch's component type for scene and template files.

namespace fw {
class ComponentRegistry;
}

void registerSwitchComponents(fw::ComponentRegistry& registry);
