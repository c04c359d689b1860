/*
 * Binds the names used in scene files to render component types and their members. For each type,
 * add stores a factory and a type test, and each chained field stores a reader that writes a JSON
 * value through a member pointer. SceneFiles looks both up by name while building objects, so this
 * has to run before a scene that uses these types is built.
 */
#include "engine/render/RenderComponents.hpp"

#include "engine/render/Animation.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TextLabel.hpp"
#include "engine/scene/ComponentRegistry.hpp"

namespace fw {

// The strings are the file format: a member can be renamed freely as long as its string stays,
// while a changed string makes files that use the old one fail to load.
void registerRenderComponents(ComponentRegistry& registry) {
    // The member's type picks the FieldCodec at compile time, so a field of a type without one
    // does not compile.
    registry.add<Animation>("Animation")
        .field("clips", &Animation::clips)
        .field("playOnStart", &Animation::playOnStart);
    registry.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("keepWidthBelowAspect", &Camera::keepWidthBelowAspect)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("background", &Camera::background);
    registry.add<Light>("Light")
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("skyColor", &Light::skyColor)
        .field("groundColor", &Light::groundColor)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength);
    registry.add<MeshRenderer>("MeshRenderer")
        .field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("visible", &MeshRenderer::visible)
        .field("materials", &MeshRenderer::materials);
    registry.add<TextLabel>("TextLabel").field("text", &TextLabel::text);
    // A field left out of a file keeps its default from the class: an entry that gives just a rate
    // still has duration 1 and burst 0.
    registry.add<ParticleSystem>("ParticleSystem")
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("loop", &ParticleSystem::loop)
        .field("duration", &ParticleSystem::duration)
        .field("rate", &ParticleSystem::rate)
        .field("burst", &ParticleSystem::burst)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("speed", &ParticleSystem::speed)
        .field("spread", &ParticleSystem::spread)
        .field("direction", &ParticleSystem::direction)
        .field("gravity", &ParticleSystem::gravity)
        .field("size", &ParticleSystem::size)
        .field("endSize", &ParticleSystem::endSize)
        .field("minPixels", &ParticleSystem::minPixels)
        .field("color", &ParticleSystem::color)
        .field("endColor", &ParticleSystem::endColor)
        .field("maxParticles", &ParticleSystem::maxParticles);
}

}  // namespace fw
