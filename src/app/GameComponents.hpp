#pragma once
// Where the game's subsystems plug into the program: the component types that scene and template
// files can name, and what they add to the sim's report and trace.

namespace fw {
class ComponentRegistry;
class Engine;
class Json;
}  // namespace fw

void registerGameComponents(fw::ComponentRegistry& registry);
// Fields the game's subsystems add to the sim report (an object), at the end of a run.
void addGameReportFields(fw::Engine& engine, fw::Json& report);
// Fields the game's subsystems add to each fixed step's line of the sim trace (an object).
void addGameTraceFields(fw::Engine& engine, fw::Json& record);
