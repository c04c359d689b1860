#pragma once
// The engine's sound: the one object that owns the backend, every source and the listener.
//
//   fw::AudioEngine audio(log, fw::AudioBackend::OpenAl);     // falls back to headless, one warning
//   auto clip = fw::AudioClip::load(dir + "/Audio/pito.wav");  // named "pito"
//   fw::AudioSource whistle = audio.createSource("Level/Train_1");
//   whistle.setClip(clip);
//   whistle.setSpatial(true);
//   whistle.setPosition({10, 0, 5});
//   whistle.playDelayed(0.5);
//   ... each frame: audio.update(realDt);
//   audio.soundsStarted()  // {time, "pito", spatial, "Level/Train_1"}, once the delay is over
//
// Sources are handles (AudioSource) that free themselves and go empty once the engine is gone.
// Everything runs on the main thread.

#include "engine/audio/AudioClipStore.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/SoundStart.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class AudioDevice;
class HeadlessAudioDevice;
class Log;

enum class AudioBackend { OpenAl, Headless };

class AudioEngine {
public:
    // OpenAl opens the named device ("" for the default). When it cannot be opened the engine logs
    // one warning and runs on the headless backend. `log` must outlive the engine.
    AudioEngine(Log& log, AudioBackend backend, const std::string& deviceName = "");
    // Runs on the given backend (tests).
    AudioEngine(Log& log, std::unique_ptr<AudioDevice> device);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    bool isHeadless() const;
    std::string deviceName() const;
    // The headless backend, to read its mix; null when playing through a device.
    HeadlessAudioDevice* headlessDevice();

    // The clips by resource path, shared by every source. It looks in the build's generated and asset
    // folders until the program gives it the folders it runs from.
    AudioClipStore& clips() { return clips_; }

    // A new stopped 2D source with no clip; `owner` labels its sounds in the record.
    AudioSource createSource(std::string owner = "");
    std::size_t sourceCount() const;
    AudioListener listener() const;

    // Once per frame, after the clock has moved on by `realDt` seconds of real time: sources move on,
    // non-looping ones stop at the end of their clip, delayed ones whose delay ran out begin.
    void update(double realDt);

    // The clock that stamps started sounds (the engine's real time since start-up). Without one,
    // the stamps are the sum of the steps given to `update`. A sound whose delay ran out within a
    // step is stamped with the moment it was due, not the end of the step.
    void setClock(std::function<double()> clock);
    // Every sound started, in order (a restart is a new start; looping round is not). On by default;
    // turn it off for long play sessions that do not read it.
    const std::vector<SoundStart>& soundsStarted() const;
    void clearSoundsStarted();
    void setRecording(bool recording);

private:
    std::shared_ptr<AudioCore> core_;
    AudioClipStore clips_;
};

}  // namespace fw
