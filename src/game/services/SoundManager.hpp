#pragma once
// The game's one sound service: named 2D effects played as short-lived "TempAudio " objects, the
// background music on its own source, and the player's sound settings (two switches and three
// volumes) kept in the engine's preference store.
//
// Every class-wide operation reaches the single instance, finding it in the loaded scenes or making
// it from the "SoundManager" template when there is none; the engine is passed in because that is
// where the scenes and the template live:
//
//   SoundManager::playSound(engine(), "click");
//   SoundManager::setCurrentMusic(engine(), "music_level");
//
// The instance survives scene loads; a copy placed in a later scene destroys itself as it wakes.
// Volumes: an effect plays at min(effects volume, master volume) x its own `vol`, the music at
// min(music volume x 0.3, master volume) x the track's `vol`: the master volume caps, it does not
// multiply.

#include "engine/audio/AudioSourceComponent.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "game/services/NamedAudio.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

class SoundManager : public fw::Component {
public:
    // The tables, `musicDefault` and `audioSource` are designer values; the rest is state.
    std::vector<NamedAudio> soundEffects;         // names must be unique
    std::vector<NamedAudio> musicAudio;           // the music tracks
    std::map<std::string, NamedAudio> soundPool;  // effects by name, built at the first frame
    std::map<std::string, NamedAudio> musicPool;  // music by name, built at the first frame
    static constexpr float musicVolumeMult = 0.3f;
    bool soundEnabled = true;                       // stored
    float soundVolume = 1;                          // 0..1, stored
    bool generalEnabled = true;                     // the master switch; nothing changes it
    float generalVolume = 1;                        // 0..1, stored
    bool musicEnabled = true;                       // stored
    float musicVolume = 1;                          // 0..1, stored
    std::string musicDefault;                       // started at the first frame; "" for none
    fw::Ref<fw::AudioSourceComponent> audioSource;  // the music source
    float currentMusicClipVolume = 1;               // `vol` of the current track, 0..1
    static inline std::string currentMusic;         // name of the current track
    bool playXp = true;                             // false while the XP sound is held back
    static inline fw::Ref<SoundManager> _instance;

    // --- class-wide entry points ---
    // The instance, found or made; null only when the template cannot be made (logged).
    static SoundManager* instance(fw::Engine& engine);
    static void playSound(fw::Engine& engine, const std::string& name);
    static void playSound(fw::Engine& engine, const std::string& name, float delay);
    static void playSound(fw::Engine& engine, const std::string& name, fw::Vec3 pos, float delay);
    static void StopSound(fw::Engine& engine, const std::string& clipname);
    static void setCurrentMusic(fw::Engine& engine, const std::string& music_name);
    static void playMusic(fw::Engine& engine);
    static void stopMusic(fw::Engine& engine);
    static void enableMusic(fw::Engine& engine);
    static void disableMusic(fw::Engine& engine);
    static void setMusicVolume(fw::Engine& engine, float v);
    static float getMusicVolume(fw::Engine& engine);  // 1 without an instance
    static bool getMusicEnabled(fw::Engine& engine);  // true without an instance
    static void enableSound(fw::Engine& engine);
    static void disableSound(fw::Engine& engine);
    static void setSoundVolume(fw::Engine& engine, float v);
    static float getSoundVolume(fw::Engine& engine);  // 1 without an instance
    static void setGeneralVolume(fw::Engine& engine, float v);
    static float getGeneralVolume(fw::Engine& engine);  // 1 without an instance
    static bool getSoundEnabled(fw::Engine& engine);    // true without an instance

    // Forgets the instance and the current track (tests).
    static void reset();

    // --- engine callbacks ---
    void awake() override;
    void start() override;

    // --- what the entry points do on the instance ---
    // The first-frame set-up: pools, stored settings, default music. It runs once, at the first
    // frame or at the first call through the class-wide entry points, whichever comes first, so that
    // a sound asked for in the frame the instance was made is neither lost nor played against the
    // player's stored settings.
    virtual void setUp();
    virtual void playSound(const std::string& name, fw::Vec3 pos, float delay);
    virtual void StopSound(const std::string& clipname);
    virtual void setCurrentMusic(const std::string& music_name);
    virtual void playMusic();
    virtual void stopMusic();
    virtual void enableMusic();
    virtual void disableMusic();
    virtual void setMusicVolume(float v);
    virtual void enableSound();
    virtual void disableSound();
    virtual void setSoundVolume(float v);
    virtual void setGeneralVolume(float v);

    // For screen buttons: plays the effect whose clip has the name of `clip`.
    virtual void PlaySoundButton(const std::shared_ptr<const fw::AudioClip>& clip);
    // Plays "Collect_XP" unless one was played less than `time` seconds of real time ago.
    virtual void PlaySoundXpWaitForSeconds(float time);

    virtual void saveState();
    virtual void loadState();

private:
    fw::Routine playXpRoutine(float time);
    float musicLevel() const;

    bool setUpDone_ = false;
};
