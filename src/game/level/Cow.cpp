/*
 * Runs an idle cow: a routine plays its sound at random intervals, while an optional walk advances
 * in physics steps, one leg after another. moverseunpoquito only sets up a leg; fixedUpdate counts
 * down the wait, walks the cow and calls it again at the end.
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
        co_await fw::waitSeconds(10 + 40 * engine().random().value());
        fw::AudioSourceComponent* moo = getComponent<fw::AudioSourceComponent>();
        if (moo && moo->enabled()) moo->play();
    }
}

void Cow::moverseunpoquito() {
    walk_to = gameObject().position() + fw::Vec3(10, 0, 0);
    wait_left = 1;
    walking = false;
    wandering = true;
}

void Cow::fixedUpdate() {
    if (!wandering) return;
    const float dt = static_cast<float>(engine().time().fixedDeltaTime());
    fw::GameObject& cow = gameObject();
    if (!walking) {
        wait_left -= dt;
        if (wait_left > 0) return;
        walking = true;
        walked = 0;
        // The start is taken after the wait, but the target was fixed before it, so a cow moved
        // meanwhile still heads for the old target.
        walk_from = cow.position();
        // Facing the way it goes, turned about the vertical only: the model looks along its +z.
        fw::Vec3 angles = cow.eulerAngles();
        // Taking x before z measures the angle from +z: a leg of (10, 0, 0) gives 90 degrees.
        angles.y = std::atan2(walk_to.x - walk_from.x, walk_to.z - walk_from.z) * 57.29578f;
        cow.setEulerAngles(angles);
        return;
    }
    constexpr float kSpeed = 1;  // units per second of game time
    const float length = glm::distance(walk_from, walk_to);
    // Capped so the last step lands on the target. A zero-length leg skips the division below and
    // ends at once.
    walked = std::min(length, walked + kSpeed * dt);
    if (length > 0) cow.setPosition(walk_from + (walk_to - walk_from) * (walked / length));
    if (walked >= length) moverseunpoquito();
}

void Cow::blow(fw::Vec3 v) {
    if (fw::Rigidbody* body = getComponent<fw::Rigidbody>()) {
        body->useGravity = true;
        body->setVelocity(v);
    }
    // Granted even when the cow has no rigid body to throw.
    Logros::setLogro(Logros::blow_cow);
}
