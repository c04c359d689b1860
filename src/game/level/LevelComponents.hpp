#pragma once
// The level-play component types that scene and template files can name.

namespace fw {
class ComponentRegistry;
}

void registerLevelComponents(fw::ComponentRegistry& registry);
