/*
 * Drives a cow with two independent routines: an endless one for its moo and, when `paseando` is
 * set, a chain of walks in which each walk starts the next. blow() works apart from both, through
 * the rigid body.
 */
#include "game/level/Cow.hpp"

#include "engine/audio/AudioSourceComponent.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Animation.hpp"
#include "game/progress/Logros.hpp"

#include <cmath>

void Cow::start() {
    if (fw::Animation* animation = getComponent<fw::Animation>())
        for (const fw::AnimationClip& clip : animation->clips)
            animation->setNormalizedTime(clip.name, engine().random().value());
    startRoutine(cantar());
    if (fw::GameObject* shadow = gameObject().findChild("cowshadow")) shadow->destroy();
    if (paseando) moverseunpoquito();
}

fw::Routine Cow::cantar() {
    for (;;) {
        // A random value of 0.5 gives a wait of 30 s.
        co_await fw::waitSeconds(10 + 40 * engine().random().value());
        // Looked up after each wait, so a source that has since been disabled is simply passed
        // over.
        fw::AudioSourceComponent* moo = getComponent<fw::AudioSourceComponent>();
        if (moo && moo->enabled()) moo->play();
    }
}

void Cow::moverseunpoquito() {
    startRoutine(walk(gameObject().position() + fw::Vec3(10, 0, 0)));
}

// `to` is taken by value because the routine outlives the call that starts it; a reference to the
// caller's temporary would dangle after the first wait.
fw::Routine Cow::walk(fw::Vec3 to) {
    co_await fw::waitSeconds(1);
    fw::GameObject& cow = gameObject();
    const fw::Vec3 from = cow.position();
    // Facing the way it goes, turned about the vertical only: the model looks along its +z.
    fw::Vec3 angles = cow.eulerAngles();
    // For a step along +x this is atan2(10, 0), which is 90 degrees.
    angles.y = std::atan2(to.x - from.x, to.z - from.z) * 57.29578f;
    cow.setEulerAngles(angles);
    const float length = glm::distance(from, to);
    constexpr float kSpeed = 1;  // units per second of game time
    float walked = 0;
    while (walked < length) {
        co_await fw::nextFrame();
        // Capping at the full length makes the last step land exactly on `to`. It also means that
        // a zero length skips the loop and its division.
        walked = std::min(length, walked + kSpeed * static_cast<float>(engine().time().deltaTime()));
        cow.setPosition(from + (to - from) * (walked / length));
    }
    moverseunpoquito();
}

void Cow::blow(fw::Vec3 v) {
    if (fw::Rigidbody* body = getComponent<fw::Rigidbody>()) {
        body->useGravity = true;
        body->setVelocity(v);
    }
    // Recorded even when the cow has no rigid body to throw.
    Logros::setLogro(Logros::blow_cow);
}
