/*
 * Ties the names used in scene files to the sound component types and to the members their fields
 * fill.
 */
#include "engine/audio/AudioComponents.hpp"

#include "engine/audio/AudioListenerComponent.hpp"
#include "engine/audio/AudioSourceComponent.hpp"
#include "engine/scene/ComponentRegistry.hpp"

namespace fw {

void registerAudioComponents(ComponentRegistry& registry) {
    // The quoted names are what scenes refer to, so they must stay even if a member is renamed.
    registry.add<AudioSourceComponent>("AudioSource")
        .field("clip", &AudioSourceComponent::clipPath)
        .field("loop", &AudioSourceComponent::loop)
        .field("volume", &AudioSourceComponent::volume)
        .field("spatial", &AudioSourceComponent::spatial)
        .field("minDistance", &AudioSourceComponent::minDistance)
        .field("maxDistance", &AudioSourceComponent::maxDistance)
        .field("playOnAwake", &AudioSourceComponent::playOnAwake);
    registry.add<AudioListenerComponent>("AudioListener");
}

}  // namespace fw
