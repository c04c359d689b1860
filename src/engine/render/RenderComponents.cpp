#include "engine/render/RenderComponents.hpp"

#include "engine/render/Animation.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/TextLabel.hpp"
#include "engine/scene/ComponentRegistry.hpp"

namespace fw {

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<Animation>("Animation")
        .field("clips", &Animation::clips)
        .field("playOnStart", &Animation::playOnStart);
    registry.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("background", &Camera::background);
    registry.add<MeshRenderer>("MeshRenderer")
        .field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("visible", &MeshRenderer::visible);
    registry.add<TextLabel>("TextLabel").field("text", &TextLabel::text);
}

}  // namespace fw
