#pragma once
// Registers the map menu's components for scene files.

namespace fw {
class ComponentRegistry;
}

void registerMapMenuComponents(fw::ComponentRegistry& registry);
