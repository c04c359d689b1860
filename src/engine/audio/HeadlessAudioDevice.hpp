#pragma once
// The sound backend for tests, `ferrowick sim` and machines without a sound card. It keeps its
// voices exactly as a device would and, when capture is on, mixes them into a stereo buffer at
// `mixRate` as the frames go by: the same volumes, master volume, looping and distance fall-off as
// the OpenAL backend, so tests can measure what would have been heard.

#include "engine/audio/AudioDevice.hpp"

#include <cstdint>
#include <vector>

namespace fw {

class HeadlessAudioDevice : public AudioDevice {
public:
    static constexpr int mixRate = 44100;

    bool isHeadless() const override { return true; }
    std::string name() const override { return "headless"; }

    int createVoice() override;
    void destroyVoice(int voice) override;
    void setVoiceClip(int voice, std::shared_ptr<const AudioClip> clip) override;
    void setVoiceSettings(int voice, const VoiceSettings& settings) override;
    void playVoice(int voice, double offset) override;
    void pauseVoice(int voice) override;
    void resumeVoice(int voice) override;
    void stopVoice(int voice) override;
    void setListener(const ListenerSettings& listener) override;
    void advance(double realDt) override;

    // Mixing costs time, so it happens only while capture is on (off at first).
    void setCapture(bool capture);
    // The mix since capture was turned on: interleaved left, right at `mixRate`.
    const std::vector<float>& captured() const { return captured_; }
    void clearCapture() { captured_.clear(); }
    // Voices sounding now (playing, not paused).
    int soundingVoices() const;

private:
    struct Voice {
        bool used = false;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        bool playing = false;
        bool paused = false;
        double frame = 0;  // read position in clip frames
    };
    Voice* find(int voice);
    void mix(Voice& voice, std::size_t frames);

    std::vector<Voice> voices_;
    ListenerSettings listener_;
    bool capture_ = false;
    std::vector<float> captured_;
    double timeCarry_ = 0;  // mix frames owed but not yet whole
};

}  // namespace fw
