#pragma once
// The small demo scene's behaviours: a turning beacon that pulses on a timer and answers taps, and a
// loop that reloads the scene. They show the engine's frame, routines and taps at work in
// `ferrowick sim demo`.

namespace fw {
class ComponentRegistry;
}

void registerDemoComponents(fw::ComponentRegistry& registry);
