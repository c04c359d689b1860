/*
 * Pushes the object's position and axes to the shared listener through a handle fetched afresh on
 * each call, so none is stored.
 */
#include "engine/audio/AudioListenerComponent.hpp"

#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Engine.hpp"

namespace fw {

void AudioListenerComponent::follow() {
    AudioEngine* audio = engine().audio();
    if (!audio) return;
    AudioListener listener = audio->listener();
    listener.setPosition(gameObject().position());
    listener.setOrientation(gameObject().forward(), gameObject().up());
}

}  // namespace fw
