#pragma once

namespace fw {
class ComponentRegistry;
class Engine;
class Json;
}  // namespace fw

void registerMenuComponents(fw::ComponentRegistry& registry);
// The menu's state at the end of a sim run.
void addMenuReportFields(fw::Engine& engine, fw::Json& report);
