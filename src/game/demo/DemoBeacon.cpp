/*
 * Runs three independent parts: a turn on each update, an endless pulse routine begun in start(),
 * and a tap counter.
 */
#include "game/demo/DemoBeacon.hpp"

#include "engine/core/Engine.hpp"

void DemoBeacon::start() {
    startRoutine(pulse());
}

void DemoBeacon::update() {
    // Scaling by the frame's step keeps the speed independent of frame rate: 90 degrees per second
    // over 0.02 s turns 1.8 degrees.
    gameObject().rotate({0, degreesPerSecond * static_cast<float>(engine().time().deltaTime()), 0});
}

void DemoBeacon::onTapReleased() {
    ++taps;
    engine().log().info("beacon '" + gameObject().name() + "' tapped (" + std::to_string(taps) + ")");
}

fw::Routine DemoBeacon::pulse() {
    for (;;) {
        // Waiting comes first, so the first pulse is logged one interval after the start, and a
        // changed `interval` counts from the next wait.
        co_await fw::waitSeconds(interval);
        ++pulses;
        engine().log().info("beacon '" + gameObject().name() + "' pulse " + std::to_string(pulses) +
                            " at heading " + std::to_string(static_cast<int>(gameObject().heading())));
    }
}
