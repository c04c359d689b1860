/*
 * Filters what enters the trigger by tag, then by the vehicle found from the collider's object
 * upwards, and plays the sound only for a non-wagon.
 */
#include "game/track/PlayAudioOnTrain.hpp"

#include "engine/audio/AudioSourceComponent.hpp"
#include "engine/physics/Collider.hpp"
#include "game/track/TrainMovement.hpp"

void PlayAudioOnTrain::onTriggerEnter(fw::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    const TrainMovement* train = other.gameObject().getComponentInParent<TrainMovement>();
    if (!train || train->is_wagon) return;
    if (fw::AudioSourceComponent* source = getComponent<fw::AudioSourceComponent>()) source->play();
}
