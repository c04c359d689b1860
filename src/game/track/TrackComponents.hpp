#pragma once
// The track's component types for scene and template files, and what the track adds to each line of
// the sim's trace: one entry per bogie, in scene order, with its object path and the state a plot of
// a run needs (computed point, piece kind, direction, distance on the piece, derail flag).

namespace fw {
class ComponentRegistry;
class Engine;
class Json;
}  // namespace fw

void registerTrackComponents(fw::ComponentRegistry& registry);
// Adds "bogies": [{"path", "nextx", "nexty", "nextz", "tipo_via", "sentido", "distance",
// "descarrilar"}, ...] to a trace record.
void addTrackTraceFields(fw::Engine& engine, fw::Json& record);
// Adds "trains": [{"path", "color", "is_wagon", "vel_act", "estado_tren", "finalizado",
// "finalizado_ok", "descarrilado", "tiempo_descarrilado", "position": [x, y, z]}, ...] to the sim's
// report: every train vehicle, locomotives and wagons, in scene order.
void addTrainReportFields(fw::Engine& engine, fw::Json& report);
