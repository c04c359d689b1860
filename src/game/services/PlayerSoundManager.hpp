#pragma once
// The sounds of one moving object (a train, a portal): one source per effect name, made on first use
// as a child "AudioSource_" + name of the object, so that the sound follows it in 3D and ends with
// it. Volumes and the effects switch come from SoundManager; the master switch is not consulted.

#include "engine/audio/AudioSourceComponent.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/services/NamedAudio.hpp"

#include <map>
#include <string>
#include <vector>

class PlayerSoundManager : public fw::Component {
public:
    // --- designer values ---
    // Template path of the object copied once per effect name; it must carry an "AudioSource".
    // "" gives each effect a plain object with a default source.
    std::string audioSourcePrefab;
    std::vector<NamedAudio> soundEffects;  // names unique

    // --- state ---
    std::map<std::string, NamedAudio> soundPool;                               // built at creation
    std::map<std::string, fw::Ref<fw::AudioSourceComponent>> audioSourcePool;  // made on first play
    float effectsVolumen = 1;                                                  // extra factor on every effect

    void awake() override;

    virtual void playSound(const std::string& name);
    // `delay` in seconds of real time (0: now); `force2d` plays it centred, at full level.
    virtual void playSoundDelay(const std::string& name, float delay, bool force2d);
    // Plays name + "1", "2" or "3", chosen at random.
    virtual void playSoundRandom3(const std::string& name);
    virtual void stopSound(const std::string& name);
    virtual void StopAllSounds();

private:
    fw::AudioSourceComponent* sourceFor(const std::string& name);
};
