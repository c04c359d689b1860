#pragma once
// The state behind an AudioEngine, shared with the handles it gives out: a table of sources, the
// listener, the backend and the record of started sounds. The engine holds it; AudioSource and
// AudioListener handles hold it weakly, so they go empty when the engine is destroyed. A source slot
// is named by {index, generation}; freeing a slot bumps its generation, so a stale id finds nothing.
//
// Play state and timing live here, advanced by `update`, identically for every backend: the backend
// only sounds what this table says.

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/SoundStart.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class AudioClip;
class Log;

enum class AudioSourceState { Stopped, Delayed, Playing, Paused };

struct AudioSourceId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never a live slot's
};

class AudioCore {
public:
    struct Slot {
        std::uint32_t generation = 1;
        bool used = false;
        std::string owner;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        AudioSourceState state = AudioSourceState::Stopped;
        AudioSourceState pausedFrom = AudioSourceState::Stopped;  // Delayed or Playing, while Paused
        double delay = 0;                                         // seconds left, while Delayed
        double time = 0;                                          // seconds into the clip
        int voice = -1;                                           // backend voice, made at the first play
    };

    AudioCore(Log& log, std::unique_ptr<AudioDevice> device);
    ~AudioCore();
    AudioCore(const AudioCore&) = delete;
    AudioCore& operator=(const AudioCore&) = delete;

    AudioDevice& device() { return *device_; }

    AudioSourceId create(std::string owner);
    void release(AudioSourceId id);
    Slot* find(AudioSourceId id);
    std::size_t liveSources() const;

    void setClip(Slot& slot, std::shared_ptr<const AudioClip> clip);
    void applySettings(Slot& slot);
    void play(Slot& slot, double delay);
    void pause(Slot& slot);
    void unpause(Slot& slot);
    void stop(Slot& slot);

    const ListenerSettings& listener() const { return listener_; }
    void setListener(const ListenerSettings& listener);
    bool paused() const { return paused_; }
    void setPaused(bool paused);

    void update(double realDt);

    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
    double now() const { return clock_ ? clock_() : elapsed_; }
    bool recording = true;
    std::vector<SoundStart> started;

private:
    // The clip begins to sound; `late` is how long ago (within this step) that moment was.
    void begin(Slot& slot, double late);
    bool ensureVoice(Slot& slot);

    Log& log_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    ListenerSettings listener_;
    bool paused_ = false;
    std::function<double()> clock_;
    double elapsed_ = 0;  // real seconds passed to `update`, the clock when none is set
    bool warnedNoVoice_ = false;
};

}  // namespace fw
