/*
 * Compares this frame's shaking flag with last frame's: on the rise it saves the rest position, on
 * the fall it restores it, and in between it writes a fresh offset each frame.
 */
#include "game/track/NoiseMovement.hpp"

#include "engine/core/Engine.hpp"

void NoiseMovement::StartNoise(bool value) {
    // Stopping only lowers the flag; the object goes back in the next update.
    useNoiseInPosition = value;
    if (value) timeNoise = 1;
}

void NoiseMovement::update() {
    timeNoise -= static_cast<float>(engine().time().deltaTime());
    if (timeNoise <= 0) StartNoise(false);

    fw::GameObject& object = gameObject();
    if (useNoiseInPosition && !usedNoiseInPositionInLastFrame) initPosition = object.position();
    if (!useNoiseInPosition && usedNoiseInPositionInLastFrame) object.setPosition(initPosition);
    usedNoiseInPositionInLastFrame = useNoiseInPosition;
    if (!useNoiseInPosition) return;

    const float t = static_cast<float>(engine().time().time());
    const fw::Vec3 here = object.position();
    // The height goes into both the second and the third coordinate, as the shake was tuned.
    auto sample = [&](float rate) {
        const float along = t * noiseOscillationSpeed * rate;
        return noise.at(along + here.x, along + here.y, along + here.y);
    };
    const fw::Vec3 offset(sample(0.1365143f), sample(1.21688f), sample(2.5564f));
    // Added to the rest position, not to `here`, so offsets do not pile up.
    object.setPosition(initPosition + noiseAmplitude * offset);
}
