/*
 * The component keeps its own copy of the clip and settings and mirrors them into a source that is
 * made on demand. Waking, playing and the setters all go through ensureSource(), so values set
 * before an audio engine exists reach the source once it can be made.
 */
#include "engine/audio/AudioSourceComponent.hpp"

#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Engine.hpp"

#include <algorithm>

namespace fw {

void AudioSourceComponent::awake() {
    // A clip given through setClip() before waking wins over the path.
    if (!clip_ && !clipPath.empty())
        if (AudioEngine* audio = engine().audio()) clip_ = audio->clips().load(clipPath);
    ensureSource();
    if (playOnAwake) play();
}

void AudioSourceComponent::lateUpdate() {
    if (spatial) source_.setPosition(gameObject().position());
}

void AudioSourceComponent::onDestroy() {
    // Assigning an empty handle releases the source now instead of when the component is
    // destructed.
    source_ = AudioSource();
}

bool AudioSourceComponent::ensureSource() {
    if (source_.valid()) return true;
    AudioEngine* audio = engine().audio();
    if (!audio) return false;
    // A new source starts with defaults, so each stored value is copied in before anyone can play
    // it. The distance range is passed on only here.
    source_ = audio->createSource(gameObject().path());
    source_.setClip(clip_);
    source_.setLoop(loop);
    source_.setVolume(volume);
    source_.setSpatial(spatial);
    source_.setDistanceRange(minDistance, maxDistance);
    source_.setPosition(gameObject().position());
    return true;
}

void AudioSourceComponent::setClip(std::shared_ptr<const AudioClip> clip) {
    clip_ = std::move(clip);
    if (ensureSource()) source_.setClip(clip_);
}

void AudioSourceComponent::setLoop(bool value) {
    loop = value;
    if (ensureSource()) source_.setLoop(loop);
}

void AudioSourceComponent::setVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    if (ensureSource()) source_.setVolume(volume);
}

void AudioSourceComponent::setSpatial(bool value) {
    spatial = value;
    if (ensureSource()) source_.setSpatial(spatial);
}

void AudioSourceComponent::play() {
    playDelayed(0);
}

void AudioSourceComponent::playDelayed(double delay) {
    if (!ensureSource()) return;
    // The object may have been renamed, moved or given a parent since the source was made.
    source_.setOwner(gameObject().path());
    source_.setPosition(gameObject().position());
    if (delay > 0)
        source_.playDelayed(delay);
    else
        source_.play();
}

void AudioSourceComponent::pause() {
    // No source is made here, since a missing one has nothing to pause.
    source_.pause();
}

void AudioSourceComponent::unpause() {
    source_.unpause();
}

void AudioSourceComponent::stop() {
    source_.stop();
}

}  // namespace fw
