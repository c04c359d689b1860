#pragma once
// The engine's own component types that scene files can name.

namespace fw {

class ComponentRegistry;

void registerRenderComponents(ComponentRegistry& registry);

}  // namespace fw
