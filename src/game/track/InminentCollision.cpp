#include "game/track/InminentCollision.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/audio/AudioSourceComponent.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/Collider.hpp"

void InminentCollision::start() {
    if (fw::AudioEngine* audio = engine().audio()) ding_clip = audio->clips().load("Audio/pito");
}

void InminentCollision::onTriggerEnter(fw::Collider& other) {
    if (other.gameObject().name() != "TrainAudios" || !ding_clip) return;
    // A sound of its own at this place, gone once it has played: the whistle outlives a volume that
    // moves on or goes away.
    fw::GameObject& shot = engine().createObject("One shot audio");
    shot.setPosition(gameObject().position());
    auto& source = shot.addComponent<fw::AudioSourceComponent>();
    source.setSpatial(true);
    source.setClip(ding_clip);
    source.play();
    shot.destroy(ding_clip->length() + 0.1);
}
