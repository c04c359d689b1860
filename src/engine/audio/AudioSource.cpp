/*
 * Each call turns the handle's weak reference and id into a slot of the shared core, then reads
 * that slot or hands it on. Setters of playback settings hold the core locked for the whole call,
 * write the slot and have the core apply the result, while play, pause and stop are carried out by
 * the core itself. Readers go through slot() and fall back to a default when the core is gone or
 * the id is not found. Moving empties the handle moved from, so one source is not released twice.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>

namespace fw {

// The other handle is left without a core, so its destructor releases nothing.
AudioSource::AudioSource(AudioSource&& other) noexcept : core_(std::move(other.core_)), id_(other.id_) {
    other.core_.reset();
    other.id_ = {};
}

AudioSource& AudioSource::operator=(AudioSource&& other) noexcept {
    // Without this test, assigning a handle to itself would release the source it is meant to
    // keep.
    if (this != &other) {
        // The source held so far must be released before its id is overwritten, because the id is
        // needed to name it.
        if (auto core = core_.lock()) core->release(id_);
        core_ = std::move(other.core_);
        id_ = other.id_;
        other.core_.reset();
        other.id_ = {};
    }
    return *this;
}

AudioSource::~AudioSource() {
    if (auto core = core_.lock()) core->release(id_);
}

// The lock ends on return, so callers use the pointer at once and must not store it.
AudioCore::Slot* AudioSource::slot() const {
    auto core = core_.lock();
    // The engine outlives this call, which is all the pointer is used for.
    return core ? core->find(id_) : nullptr;
}

bool AudioSource::valid() const {
    return slot() != nullptr;
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    if (auto core = core_.lock()) {
        if (auto* s = core->find(id_)) core->setClip(*s, std::move(clip));
    }
}

std::shared_ptr<const AudioClip> AudioSource::clip() const {
    auto* s = slot();
    return s ? s->clip : nullptr;
}

void AudioSource::setSpatial(bool spatial) {
    if (auto core = core_.lock()) {
        if (auto* s = core->find(id_)) {
            s->settings.spatial = spatial;
            core->applySettings(*s);
        }
    }
}

bool AudioSource::spatial() const {
    auto* s = slot();
    return s && s->settings.spatial;
}

void AudioSource::setPosition(glm::vec3 position) {
    if (auto core = core_.lock()) {
        if (auto* s = core->find(id_)) {
            s->settings.position = position;
            core->applySettings(*s);
        }
    }
}

glm::vec3 AudioSource::position() const {
    auto* s = slot();
    return s ? s->settings.position : glm::vec3(0);
}

void AudioSource::setDistanceRange(float minDistance, float maxDistance) {
    if (auto core = core_.lock()) {
        if (auto* s = core->find(id_)) {
            s->settings.minDistance = std::max(minDistance, 0.001f);
            // The maximum is raised to the minimum just stored: (40, 10) gives 40 and 40, and (0,
            // 0) gives 0.001 for both.
            s->settings.maxDistance = std::max(maxDistance, s->settings.minDistance);
            core->applySettings(*s);
        }
    }
}

void AudioSource::setLoop(bool loop) {
    if (auto core = core_.lock()) {
        if (auto* s = core->find(id_)) {
            s->settings.loop = loop;
            core->applySettings(*s);
        }
    }
}

bool AudioSource::loop() const {
    auto* s = slot();
    return s && s->settings.loop;
}

void AudioSource::setVolume(float volume) {
    if (auto core = core_.lock()) {
        if (auto* s = core->find(id_)) {
            s->settings.volume = std::clamp(volume, 0.0f, 1.0f);
            core->applySettings(*s);
        }
    }
}

float AudioSource::volume() const {
    auto* s = slot();
    return s ? s->settings.volume : 1.0f;
}

void AudioSource::setOwner(std::string owner) {
    // The label is not one of the settings, so there is nothing for the core to apply.
    if (auto* s = slot()) s->owner = std::move(owner);
}

std::string AudioSource::owner() const {
    auto* s = slot();
    return s ? s->owner : std::string();
}

void AudioSource::play() {
    playDelayed(0);
}

void AudioSource::playDelayed(double delay) {
    if (auto core = core_.lock()) {
        if (auto* s = core->find(id_)) core->play(*s, delay);
    }
}

void AudioSource::pause() {
    if (auto core = core_.lock()) {
        if (auto* s = core->find(id_)) core->pause(*s);
    }
}

void AudioSource::unpause() {
    if (auto core = core_.lock()) {
        if (auto* s = core->find(id_)) core->unpause(*s);
    }
}

void AudioSource::stop() {
    if (auto core = core_.lock()) {
        if (auto* s = core->find(id_)) core->stop(*s);
    }
}

AudioSourceState AudioSource::state() const {
    auto* s = slot();
    return s ? s->state : AudioSourceState::Stopped;
}

bool AudioSource::isPlaying() const {
    AudioSourceState st = state();
    // A source paused during its delay is in state Paused, so it does not count as playing.
    return st == AudioSourceState::Playing || st == AudioSourceState::Delayed;
}

bool AudioSource::isPaused() const {
    return state() == AudioSourceState::Paused;
}

double AudioSource::time() const {
    auto* s = slot();
    return s ? s->time : 0.0;
}

double AudioSource::delayLeft() const {
    auto* s = slot();
    if (!s) return 0.0;
    // A pause during the delay keeps the remaining wait, which pausedFrom tells apart from a pause
    // in mid-clip.
    bool waiting = s->state == AudioSourceState::Delayed ||
                   (s->state == AudioSourceState::Paused && s->pausedFrom == AudioSourceState::Delayed);
    return waiting ? std::max(0.0, s->delay) : 0.0;
}

}  // namespace fw
