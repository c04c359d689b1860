/*
 * Keeps a table of source slots, moves their play state on by the time given to update, and tells
 * the device what to sound. play either begins a clip at once or sets a delay that update counts
 * down before calling begin. A slot gets its device voice when it first begins. Pointers from find
 * must not be kept across create, which may grow the table and move the slots.
 */
#include "engine/audio/AudioCore.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"

#include <algorithm>
#include <cmath>

namespace fw {

AudioCore::AudioCore(Log& log, std::unique_ptr<AudioDevice> device) : log_(log), device_(std::move(device)) {
    device_->setListener(listener_);
}

AudioCore::~AudioCore() {
    for (Slot& s : slots_) {
        if (s.voice >= 0) device_->destroyVoice(s.voice);
    }
}

AudioSourceId AudioCore::create(std::string owner) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    Slot& s = slots_[index];
    // The generation outlives the reset, so ids from the slot's earlier use stay stale.
    std::uint32_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.used = true;
    s.owner = std::move(owner);
    return {index, generation};
}

AudioCore::Slot* AudioCore::find(AudioSourceId id) {
    if (id.index >= slots_.size()) return nullptr;
    Slot& s = slots_[id.index];
    return s.used && s.generation == id.generation ? &s : nullptr;
}

void AudioCore::release(AudioSourceId id) {
    Slot* s = find(id);
    if (!s) return;
    if (s->voice >= 0) device_->destroyVoice(s->voice);
    // Wraps from 4294967295 to 1, skipping 0, which no live slot may have.
    std::uint32_t next = s->generation + 1 == 0 ? 1 : s->generation + 1;
    *s = Slot{};
    s->generation = next;
    free_.push_back(id.index);
}

std::size_t AudioCore::liveSources() const {
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.used; }));
}

bool AudioCore::ensureVoice(Slot& slot) {
    if (slot.voice >= 0) return true;
    slot.voice = device_->createVoice();
    if (slot.voice < 0) {
        // Logged once per core; the source still keeps time, and a later start asks for a voice
        // again.
        if (!warnedNoVoice_) log_.error("audio: the sound device has no voice left; some sounds are silent");
        warnedNoVoice_ = true;
        return false;
    }
    // setClip and applySettings skip the device while there is no voice, so a new one is brought
    // up to date here.
    device_->setVoiceClip(slot.voice, slot.clip);
    device_->setVoiceSettings(slot.voice, slot.settings);
    return true;
}

void AudioCore::setClip(Slot& slot, std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again leaves it playing.
    if (clip == slot.clip) return;
    stop(slot);
    slot.clip = std::move(clip);
    if (slot.voice >= 0) device_->setVoiceClip(slot.voice, slot.clip);
}

void AudioCore::applySettings(Slot& slot) {
    if (slot.voice >= 0) device_->setVoiceSettings(slot.voice, slot.settings);
}

void AudioCore::play(Slot& slot, double delay) {
    if (!slot.clip) return;
    // A restart silences the old sound first, also when the new one is delayed.
    if (slot.voice >= 0) device_->stopVoice(slot.voice);
    slot.time = 0;
    if (delay > 0) {
        slot.state = AudioSourceState::Delayed;
        slot.delay = delay;
        return;
    }
    begin(slot, 0);
}

void AudioCore::begin(Slot& slot, double late) {
    slot.state = AudioSourceState::Playing;
    slot.delay = 0;
    slot.time = 0;
    // The clock has already passed this step, so late is taken off: from time 0, with steps of 0.1
    // and a delay of 0.25, the third step has late 0.05 and stamps 0.25.
    if (recording) started.push_back({now() - late, slot.clip->name(), slot.settings.spatial, slot.owner});
    double length = slot.clip->length();
    if (late > 0) {
        if (slot.settings.loop && length > 0) {
            // A 2 second loop that is 2.5 seconds late starts at 0.5.
            slot.time = std::fmod(late, length);
        } else if (late >= length) {
            slot.state = AudioSourceState::Stopped;  // began and ended within one step
            return;
        } else {
            slot.time = late;
        }
    }
    if (ensureVoice(slot)) {
        device_->playVoice(slot.voice, slot.time);
        // Under a global pause the voice is started and held at once, ready for setPaused(false)
        // to resume it.
        if (paused_) device_->pauseVoice(slot.voice);
    }
}

void AudioCore::pause(Slot& slot) {
    if (slot.state != AudioSourceState::Delayed && slot.state != AudioSourceState::Playing) return;
    slot.pausedFrom = slot.state;
    slot.state = AudioSourceState::Paused;
    if (slot.voice >= 0) device_->pauseVoice(slot.voice);
}

void AudioCore::unpause(Slot& slot) {
    if (slot.state != AudioSourceState::Paused) return;
    slot.state = slot.pausedFrom;
    // During a global pause only the state changes; setPaused(false) later resumes the voice
    // because the state is Playing.
    if (slot.voice >= 0 && !paused_ && slot.state == AudioSourceState::Playing)
        device_->resumeVoice(slot.voice);
}

void AudioCore::stop(Slot& slot) {
    slot.state = AudioSourceState::Stopped;
    slot.delay = 0;
    slot.time = 0;
    if (slot.voice >= 0) device_->stopVoice(slot.voice);
}

void AudioCore::setListener(const ListenerSettings& listener) {
    listener_ = listener;
    listener_.volume = std::clamp(listener_.volume, 0.0f, 1.0f);
    device_->setListener(listener_);
}

void AudioCore::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    for (Slot& s : slots_) {
        // Sources paused on their own are passed over, so lifting the global pause does not wake
        // them.
        if (!s.used || s.voice < 0 || s.state != AudioSourceState::Playing) continue;
        if (paused) {
            device_->pauseVoice(s.voice);
        } else {
            device_->resumeVoice(s.voice);
        }
    }
}

void AudioCore::update(double realDt) {
    realDt = std::max(0.0, realDt);
    elapsed_ += realDt;
    device_->advance(realDt);
    // The summed time and the device still move on during a pause; only the sources hold.
    if (paused_) return;

    // Sources whose delay runs out in this step begin in the order of the moments they were due.
    struct Due {
        std::uint32_t index;
        double late;
    };
    std::vector<Due> due;
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.used) continue;
        if (s.state == AudioSourceState::Playing) {
            double length = s.clip->length();
            s.time += realDt;
            if (s.time >= length) {
                if (s.settings.loop && length > 0) {
                    s.time = std::fmod(s.time, length);
                } else {
                    stop(s);
                }
            }
        } else if (s.state == AudioSourceState::Delayed) {
            s.delay -= realDt;
            // A hair's width of delay left from summing frame steps is no reason to wait a frame more.
            if (s.delay <= 1e-9) due.push_back({i, std::max(0.0, -s.delay)});
        }
    }
    // The largest lateness was due first. Beginning after the loop keeps new sounds from also
    // being advanced by the whole step.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.late > b.late; });
    for (const Due& d : due) begin(slots_[d.index], d.late);
}

}  // namespace fw
