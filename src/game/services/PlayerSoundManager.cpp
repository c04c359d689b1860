/*
 * Plays one object's effects by name. Waking copies the effect table into a map; each play looks
 * the name up there, fetches or makes that name's source, sets it up from the entry and the
 * current volumes, and starts it. Since a source belongs to one name, playing a name again reuses
 * its source, while different names can sound together.
 */
#include "game/services/PlayerSoundManager.hpp"

#include "engine/core/Engine.hpp"
#include "game/services/SoundManager.hpp"

#include <algorithm>

void PlayerSoundManager::awake() {
    effectsVolumen = 1;
    soundPool.clear();
    for (NamedAudio& entry : soundEffects) {
        entry.loadClip(engine());
        // emplace leaves an existing entry untouched, which is what keeps the first of two equal
        // names.
        if (!soundPool.emplace(entry.name, entry).second)
            engine().log().error("PlayerSoundManager of '" + gameObject().path() + "': the effect name '" +
                                 entry.name + "' is in soundEffects twice; the first is kept");
    }
    audioSourcePool.clear();
}

void PlayerSoundManager::playSound(const std::string& name) {
    playSoundDelay(name, 0, false);
}

fw::AudioSourceComponent* PlayerSoundManager::sourceFor(const std::string& name) {
    // For a new name the lookup adds an empty reference, which reads as null and falls through to
    // making the source.
    if (fw::AudioSourceComponent* pooled = audioSourcePool[name].get()) return pooled;
    fw::GameObject* copy = nullptr;
    if (audioSourcePrefab.empty()) {
        copy = &engine().createObject("AudioSource_" + name);
        copy->setPosition(gameObject().position());
        copy->addComponent<fw::AudioSourceComponent>();
    } else {
        copy = engine().instantiate(audioSourcePrefab, gameObject().position(), fw::Quat(1, 0, 0, 0));
        if (!copy) return nullptr;
        copy->setName("AudioSource_" + name);
    }
    copy->setParent(&gameObject());
    auto* source = copy->getComponent<fw::AudioSourceComponent>();
    if (!source)
        engine().log().error("PlayerSoundManager of '" + gameObject().path() + "': the template '" +
                             audioSourcePrefab + "' has no AudioSource");
    audioSourcePool[name] = source;
    return source;
}

void PlayerSoundManager::playSoundDelay(const std::string& name, float delay, bool force2d) {
    if (!SoundManager::getSoundEnabled(engine())) return;
    auto it = soundPool.find(name);
    if (it == soundPool.end()) return;
    const NamedAudio& entry = it->second;
    fw::AudioSourceComponent* source = sourceFor(name);
    if (!source) return;
    // Everything is set on each play, because the last play of this source may have used another
    // force2d or other volumes.
    source->setSpatial(!force2d);
    source->setClip(entry.audio);
    source->setLoop(entry.loop);
    // The lower of the two volumes counts, not their product: effects 0.8, general 0.5 and an
    // entry at 0.5 give 0.25 while effectsVolumen is 1.
    source->setVolume(
        std::min(SoundManager::getSoundVolume(engine()), SoundManager::getGeneralVolume(engine())) *
        entry.vol * effectsVolumen);
    if (delay > 0)
        source->playDelayed(delay);
    else
        source->play();
}

void PlayerSoundManager::playSoundRandom3(const std::string& name) {
    playSoundDelay(name + std::to_string(engine().random().range(1, 4)), 0, false);
}

void PlayerSoundManager::stopSound(const std::string& name) {
    if (!soundPool.count(name)) return;
    // Uses find rather than [], so stopping an effect that was never played adds no entry.
    auto it = audioSourcePool.find(name);
    if (it != audioSourcePool.end() && it->second) it->second->stop();
}

void PlayerSoundManager::StopAllSounds() {
    for (auto& [name, source] : audioSourcePool)
        if (source && source->isPlaying()) source->stop();
}
