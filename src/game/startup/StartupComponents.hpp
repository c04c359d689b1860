/*
 * Declares the registration call; the forward declaration spares includers the registry header.
 */
#pragma once

namespace fw {
class ComponentRegistry;
}

void registerStartupComponents(fw::ComponentRegistry& registry);
