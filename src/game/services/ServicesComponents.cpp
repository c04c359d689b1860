/*
 * Tells the registry which component types scene and template files may name, and which of their
 * members a file can set. Each type is added under its name, then its fields are chained on as
 * pairs of a file key and a member pointer.
 */
#include "game/services/ServicesComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/services/LocaleTextReplacer.hpp"
#include "game/services/MobileSingleton.hpp"
#include "game/services/MyMusicSingleton.hpp"
#include "game/services/PlayerSoundManager.hpp"
#include "game/services/SoundDemo.hpp"
#include "game/services/SoundManager.hpp"

void registerServicesComponents(fw::ComponentRegistry& registry) {
    // Volumes and on/off switches are not fields here: the manager reads them from the preference
    // store during its setup.
    registry.add<SoundManager>("SoundManager")
        .field("soundEffects", &SoundManager::soundEffects)
        .field("musicAudio", &SoundManager::musicAudio)
        .field("musicDefault", &SoundManager::musicDefault)
        .field("audioSource", &SoundManager::audioSource);
    // The two pools are left out because awake clears them and fills soundPool from soundEffects.
    registry.add<PlayerSoundManager>("PlayerSoundManager")
        .field("audioSourcePrefab", &PlayerSoundManager::audioSourcePrefab)
        .field("soundEffects", &PlayerSoundManager::soundEffects);
    registry.add<MobileSingleton>("MobileSingleton");
    registry.add<MyMusicSingleton>("MyMusicSingleton");
    registry.add<SoundDemo>("SoundDemo")
        .field("effects", &SoundDemo::effects)
        .field("trainEffects", &SoundDemo::trainEffects)
        .field("interval", &SoundDemo::interval)
        .field("delayedEffect", &SoundDemo::delayedEffect)
        .field("delay", &SoundDemo::delay)
        .field("train", &SoundDemo::train)
        .field("trainSpeed", &SoundDemo::trainSpeed)
        .field("nextMusic", &SoundDemo::nextMusic);
    // original_label is no field, since awake takes it from the label on the same object.
    registry.add<LocaleTextReplacer>("LocaleTextReplacer")
        .field("format", &LocaleTextReplacer::format)
        .field("prefix", &LocaleTextReplacer::prefix)
        .field("sufix", &LocaleTextReplacer::sufix)
        .field("key", &LocaleTextReplacer::key)
        .field("value", &LocaleTextReplacer::value);
}
