#pragma once
// The component types of roads, cars and the small effects vehicles carry (camera shake, bumper,
// warning whistle, passing sound, scrolling textures), for scene and template files; and what the
// sim's report says about the cars.

namespace fw {
class ComponentRegistry;
class Engine;
class Json;
}  // namespace fw

void registerCarComponents(fw::ComponentRegistry& registry);
// Adds "cars": [{"path", "descarrilado", "position": [x, y, z]}, ...] to a report, in scene order.
void addCarReportFields(fw::Engine& engine, fw::Json& report);
