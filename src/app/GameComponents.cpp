#include "app/GameComponents.hpp"

#include "engine/core/Json.hpp"
#include "game/demo/DemoComponents.hpp"

void registerGameComponents(fw::ComponentRegistry& registry) { registerDemoComponents(registry); }

void addGameReportFields(fw::Engine&, fw::Json&) {}

void addGameTraceFields(fw::Engine&, fw::Json&) {}
