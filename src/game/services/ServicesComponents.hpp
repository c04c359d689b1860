#pragma once
// The support services' component types that scene and template files can name.

namespace fw {
class ComponentRegistry;
}

void registerServicesComponents(fw::ComponentRegistry& registry);
