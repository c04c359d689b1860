#pragma once
// Registers the banner panel's component for scene files.

namespace fw {
class ComponentRegistry;
}

void registerCrosspromoComponents(fw::ComponentRegistry& registry);
