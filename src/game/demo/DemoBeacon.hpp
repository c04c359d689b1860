#pragma once
// Turns about the vertical axis, logs a pulse every `interval` seconds of game time, and counts taps.

#include "engine/core/Component.hpp"

class DemoBeacon : public fw::Component {
public:
    float degreesPerSecond = 90;  // degrees per second of game time
    float interval = 1;           // seconds of game time between pulses
    int pulses = 0;
    int taps = 0;

    void start() override;
    void update() override;
    void onTapReleased() override;

private:
    fw::Routine pulse();
};
