/*
 * Declares the call that adds the story components to a registry.
 */
#pragma once

namespace fw {
class ComponentRegistry;
}

void registerStoryComponents(fw::ComponentRegistry& registry);
