#pragma once
// The camera shake of a crash, on the main camera. `StartNoise(true)` shakes the object for one
// second of frame time around where it stood when the shake began; then it goes back exactly there.
// A crash during a shake starts the second over but keeps the first rest position, so shakes that
// overlap never walk the camera away.
//
// While shaking, each frame the position is the rest position plus `noiseAmplitude` times three
// gradient-noise values, one per axis, sampled along the game clock at three different rates (so the
// axes do not move together) and offset by where the object is now.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/services/GradientNoise.hpp"

class NoiseMovement : public fw::Component {
public:
    bool useNoiseInPosition = false;  // shaking
    bool usedNoiseInPositionInLastFrame = false;
    float noiseAmplitude = 2;         // world units
    float noiseOscillationSpeed = 1;  // scales the game clock before sampling the noise
    fw::GradientNoise noise;
    fw::Vec3 initPosition{0, 0, 0};  // the rest position, world units
    float timeNoise = 0;             // seconds of shaking left (frame time)

    void update() override;
    virtual void StartNoise(bool value);
};
