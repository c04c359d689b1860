#pragma once
// The level-play component types that scene and template files can name.

namespace fw {
class ComponentRegistry;
class Engine;
class Json;
}  // namespace fw

void registerLevelComponents(fw::ComponentRegistry& registry);

// The sim's report of the level being played, under "level", when the scene has a level controller:
// its state, result, stars and the shared counters.
void addLevelReportFields(fw::Engine& engine, fw::Json& report);
