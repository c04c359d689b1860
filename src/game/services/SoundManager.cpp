/*
 * Plays the game's effects and music and keeps the player's sound settings. The class-wide calls
 * find or create the one manager, make sure it is set up and hand over to its own methods. Setup
 * fills the effect and music tables, loads the stored settings and then starts the default music.
 * An effect gets a temporary object with its own source, while all music shares one source whose
 * clip and volume are changed. The setters write the settings back to the preference store.
 */
#include "game/services/SoundManager.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/PreferenceStore.hpp"

#include <algorithm>

namespace {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// The instance, set up: every entry point works on a set-up instance.
SoundManager* ready(fw::Engine& engine) {
    // A call can arrive before the manager's start has run, so setup is triggered here too; after
    // the first time setUp returns at once.
    SoundManager* manager = SoundManager::instance(engine);
    if (manager) manager->setUp();
    return manager;
}

}  // namespace

// --- class-wide entry points ---

SoundManager* SoundManager::instance(fw::Engine& engine) {
    if (_instance) return _instance.get();
    // A manager already placed in the scene is preferred to a new copy of the template.
    if (SoundManager* present = engine.findObjectOfType<SoundManager>()) {
        _instance = present;
        return present;
    }
    fw::GameObject* copy = engine.instantiate("SoundManager", fw::Vec3(0), fw::Quat(1, 0, 0, 0));
    if (!copy) return nullptr;
    // awake may have set _instance while the template was being instantiated; the component is
    // fetched only if it has not.
    if (!_instance) _instance = copy->getComponent<SoundManager>();
    if (!_instance) engine.log().error("the template 'SoundManager' has no SoundManager component");
    return _instance.get();
}

void SoundManager::playSound(fw::Engine& engine, const std::string& name) {
    playSound(engine, name, fw::Vec3(0), 0);
}

void SoundManager::playSound(fw::Engine& engine, const std::string& name, float delay) {
    playSound(engine, name, fw::Vec3(0), delay);
}

void SoundManager::playSound(fw::Engine& engine, const std::string& name, fw::Vec3 pos, float delay) {
    if (SoundManager* manager = ready(engine)) manager->playSound(name, pos, delay);
}

void SoundManager::StopSound(fw::Engine& engine, const std::string& clipname) {
    if (SoundManager* manager = ready(engine)) manager->StopSound(clipname);
}

void SoundManager::setCurrentMusic(fw::Engine& engine, const std::string& music_name) {
    if (SoundManager* manager = ready(engine)) manager->setCurrentMusic(music_name);
}

void SoundManager::playMusic(fw::Engine& engine) {
    if (SoundManager* manager = ready(engine)) manager->playMusic();
}

void SoundManager::stopMusic(fw::Engine& engine) {
    if (SoundManager* manager = ready(engine)) manager->stopMusic();
}

void SoundManager::enableMusic(fw::Engine& engine) {
    if (SoundManager* manager = ready(engine)) manager->enableMusic();
}

void SoundManager::disableMusic(fw::Engine& engine) {
    if (SoundManager* manager = ready(engine)) manager->disableMusic();
}

void SoundManager::setMusicVolume(fw::Engine& engine, float v) {
    if (SoundManager* manager = ready(engine)) manager->setMusicVolume(v);
}

float SoundManager::getMusicVolume(fw::Engine& engine) {
    SoundManager* manager = ready(engine);
    // Without a manager the answer is full volume, the same value loadState falls back on when
    // nothing is stored.
    return manager ? manager->musicVolume : 1;
}

bool SoundManager::getMusicEnabled(fw::Engine& engine) {
    SoundManager* manager = ready(engine);
    return manager ? manager->musicEnabled : true;
}

void SoundManager::enableSound(fw::Engine& engine) {
    if (SoundManager* manager = ready(engine)) manager->enableSound();
}

void SoundManager::disableSound(fw::Engine& engine) {
    if (SoundManager* manager = ready(engine)) manager->disableSound();
}

void SoundManager::setSoundVolume(fw::Engine& engine, float v) {
    if (SoundManager* manager = ready(engine)) manager->setSoundVolume(v);
}

float SoundManager::getSoundVolume(fw::Engine& engine) {
    SoundManager* manager = ready(engine);
    return manager ? manager->soundVolume : 1;
}

void SoundManager::setGeneralVolume(fw::Engine& engine, float v) {
    if (SoundManager* manager = ready(engine)) manager->setGeneralVolume(v);
}

float SoundManager::getGeneralVolume(fw::Engine& engine) {
    SoundManager* manager = ready(engine);
    return manager ? manager->generalVolume : 1;
}

bool SoundManager::getSoundEnabled(fw::Engine& engine) {
    SoundManager* manager = ready(engine);
    // With no manager sound counts as on, so PlayerSoundManager can still play its effects, at
    // full effect and general volume.
    return manager ? manager->soundEnabled : true;
}

void SoundManager::reset() {
    _instance.reset();
    // A name left here would make setCurrentMusic return early when a new manager asks for the
    // same music.
    currentMusic.clear();
}

// --- engine callbacks ---

void SoundManager::awake() {
    engine().dontDestroyOnLoad(gameObject());
    // A piece woken earlier in the same scene may already have found this manager through a
    // class-wide call: that is not a second copy.
    if (_instance && _instance.get() != this) {
        gameObject().destroy();
        return;
    }
    _instance = this;
}

void SoundManager::start() {
    // Covers a manager that no class-wide call has reached yet.
    setUp();
}

void SoundManager::setUp() {
    if (setUpDone_) return;
    // Raised before the work, so a class-wide call made during setup returns above instead of
    // starting over.
    setUpDone_ = true;
    soundPool.clear();
    for (NamedAudio& entry : soundEffects) {
        entry.loadClip(engine());
        // One bad row of the table must not cost the player every other sound.
        if (!soundPool.emplace(entry.name, entry).second)
            engine().log().error("SoundManager: the effect name '" + entry.name +
                                 "' is in soundEffects twice; the first is kept");
    }
    musicPool.clear();
    for (NamedAudio& entry : musicAudio) {
        entry.loadClip(engine());
        // Unlike the effects, a repeated music name is not reported, and the later row replaces
        // the earlier one.
        musicPool[entry.name] = entry;
    }
    // Must come before the default music, which is started with the volumes and the music switch
    // loaded here.
    loadState();
    if (!musicDefault.empty()) setCurrentMusic(musicDefault);
}

// --- effects ---

void SoundManager::playSound(const std::string& name, fw::Vec3 pos, float delay) {
    // The switches are checked when the call is made, not when a delay runs out.
    if (!soundEnabled || !generalEnabled) return;
    auto it = soundPool.find(name);
    if (it == soundPool.end() || !it->second.audio) return;
    const NamedAudio& entry = it->second;
    // A negative delay would end the object before its sound; it means "now".
    delay = std::max(delay, 0.0f);

    // The name is the only handle kept on the sound: StopSound searches for the same "TempAudio "
    // text plus the effect name.
    fw::GameObject& temp = engine().createObject("TempAudio " + name);
    temp.setPosition(pos);
    auto& source = temp.addComponent<fw::AudioSourceComponent>();
    source.setSpatial(false);
    source.setClip(entry.audio);
    source.setLoop(entry.loop);
    // General volume acts as a ceiling: effects 0.9, general 0.6 and an entry at 0.5 give 0.3.
    source.setVolume(std::min(soundVolume, generalVolume) * entry.vol);
    if (delay != 0)
        source.playDelayed(delay);
    else
        source.play();
    // The object outlives its sound by 2 seconds: a clip of 1.5 s delayed by 1 s is destroyed
    // after 4.5 s. A looping effect has no end of its own and gets no timed removal; StopSound can
    // end it.
    if (!entry.loop) temp.destroy(entry.audio->length() + delay + 2);
}

void SoundManager::StopSound(const std::string& clipname) {
    if (fw::GameObject* temp = engine().find("TempAudio " + clipname)) temp->destroy();
}

void SoundManager::PlaySoundButton(const std::shared_ptr<const fw::AudioClip>& clip) {
    const std::string clipName = clip ? clip->name() : "";
    // Works back from a clip to an effect name by comparing clip names. Walking the table rather
    // than the map makes table order decide when two entries share a clip.
    for (const NamedAudio& entry : soundEffects) {
        auto it = soundPool.find(entry.name);
        if (it == soundPool.end() || !it->second.audio || it->second.audio->name() != clipName) continue;
        playSound(it->first, fw::Vec3(0), 0);
        return;
    }
    engine().log().warning("AudioClip not Found " + clipName);
}

void SoundManager::PlaySoundXpWaitForSeconds(float time) {
    // Requests made during the wait are dropped, not queued, so a burst of rewards gives one
    // sound.
    if (!playXp) return;
    startRoutine(playXpRoutine(time));
}

fw::Routine SoundManager::playXpRoutine(float time) {
    // Lowered before the sound and raised after the wait: with a time of 0.2, further requests in
    // the next 0.2 s do nothing.
    playXp = false;
    playSound("Collect_XP", fw::Vec3(0), 0);
    // Real time: the panels that reward the player run while game time is stopped.
    co_await fw::waitRealSeconds(time);
    playXp = true;
}

// --- music ---

float SoundManager::musicLevel() const {
    // With musicVolume 0.8, a multiplier of 1, general volume 0.5 and a clip volume of 0.5, the
    // level is 0.5 * 0.5 = 0.25.
    return std::min(musicVolume * musicVolumeMult, generalVolume) * currentMusicClipVolume;
}

void SoundManager::setCurrentMusic(const std::string& music_name) {
    // Asking for the current music leaves it as it is instead of restarting it. stopMusic keeps
    // the name, so starting the same music again takes playMusic.
    if (currentMusic == music_name) return;
    auto it = musicPool.find(music_name);
    // An unknown name stops whatever is playing and leaves currentMusic unchanged.
    if (!audioSource || it == musicPool.end()) {
        stopMusic();
        return;
    }
    currentMusic = music_name;
    // Has to be set before musicLevel is called, which multiplies by it.
    currentMusicClipVolume = clamp01(it->second.vol);
    audioSource->setClip(it->second.audio);
    audioSource->setVolume(musicLevel());
    // Does nothing while music is switched off, but the source already holds the new clip and
    // level for when it is switched on.
    playMusic();
}

void SoundManager::playMusic() {
    if (!musicEnabled || !generalEnabled || !audioSource) return;
    audioSource->setVolume(musicLevel());
    audioSource->setLoop(true);
    audioSource->play();
}

void SoundManager::stopMusic() {
    // Leaves musicEnabled and the stored settings alone, unlike disableMusic, which records the
    // choice.
    if (audioSource) audioSource->stop();
}

void SoundManager::disableMusic() {
    if (audioSource) audioSource->pause();
    musicEnabled = false;
    saveState();
}

void SoundManager::enableMusic() {
    if (audioSource) audioSource->play();
    musicEnabled = true;
    saveState();
}

void SoundManager::setMusicVolume(float v) {
    musicVolume = clamp01(v);
    if (audioSource) audioSource->setVolume(musicLevel());
    // Volume 0 and music off go together: going from 0.4 to 0 switches music off, and going on to
    // 0.2 switches it back on.
    if (musicVolume == 0 && musicEnabled)
        disableMusic();
    else if (musicVolume > 0 && !musicEnabled)
        enableMusic();
    // Needed when the switch did not change, as from 0.4 to 0.6; the enable and disable calls save
    // for themselves.
    saveState();
}

// --- settings ---

void SoundManager::enableSound() {
    soundEnabled = true;
    saveState();
}

void SoundManager::disableSound() {
    soundEnabled = false;
    saveState();
}

void SoundManager::setSoundVolume(float v) {
    // Heard from the next effect on; sources already playing keep the level they were started
    // with.
    soundVolume = clamp01(v);
    saveState();
}

void SoundManager::setGeneralVolume(float v) {
    // Changes nothing already playing: the value is read when the next effect starts or the music
    // level is next computed.
    generalVolume = clamp01(v);
    saveState();
}

void SoundManager::saveState() {
    fw::PreferenceStore* store = engine().preferences();
    // Without a store the settings last only as long as this manager.
    if (!store) return;
    store->setInt("musicEnabled-game", musicEnabled ? 1 : 0);
    store->setInt("soundEnabled-game", soundEnabled ? 1 : 0);
    store->setFloat("soundVolume", soundVolume);
    store->setFloat("musicVolume", musicVolume);
    store->setFloat("generalVolume", generalVolume);
}

void SoundManager::loadState() {
    fw::PreferenceStore* store = engine().preferences();
    if (!store) return;
    // A key never stored reads as 1, so music starts switched on; any stored number other than 1
    // means off.
    musicEnabled = store->getInt("musicEnabled-game", 1) == 1;
    soundEnabled = store->getInt("soundEnabled-game", 1) == 1;
    soundVolume = store->getFloat("soundVolume", 1);
    musicVolume = store->getFloat("musicVolume", 1);
    generalVolume = store->getFloat("generalVolume", 1);
}
