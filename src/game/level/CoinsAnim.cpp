#include "game/level/CoinsAnim.hpp"

#include "engine/render/Animation.hpp"
#include "game/services/SoundManager.hpp"

void CoinsAnim::PlayClink() {
    SoundManager::playSound(engine(), "Rail banco");
}

void CoinsAnim::update() {
    // The engine's clips carry no events: a round begins when the clip starts or wraps round.
    const fw::Animation* animation = getComponent<fw::Animation>();
    const bool playing = animation && animation->isPlaying();
    const float t = playing ? animation->time() : 0.0f;
    if (playing && (!wasPlaying_ || t < lastTime_)) PlayClink();
    wasPlaying_ = playing;
    lastTime_ = t;
}
