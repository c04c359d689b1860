#include "engine/render/RenderComponents.hpp"

#include "engine/render/Animation.hpp"
#include "engine/scene/ComponentRegistry.hpp"

namespace fw {

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<Animation>("Animation").field("clips", &Animation::clips).field("playOnStart", &Animation::playOnStart);
}

}  // namespace fw
