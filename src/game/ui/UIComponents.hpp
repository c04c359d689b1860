#pragma once
// Registers the screen-based menu's components for scene files.

namespace fw {
class ComponentRegistry;
}

void registerUIComponents(fw::ComponentRegistry& registry);
