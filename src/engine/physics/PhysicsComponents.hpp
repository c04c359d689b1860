#pragma once
// The physics component types that scene files can name.

namespace fw {

class ComponentRegistry;

void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace fw
