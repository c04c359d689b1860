/*
 * Waits in a routine to load `nextScene`, while update() separately quits the engine when escape
 * is released.
 */
#include "game/demo/DemoSceneLoop.hpp"

#include "engine/core/Engine.hpp"

void DemoSceneLoop::start() {
    // An empty name starts no wait, so the scene stays.
    if (!nextScene.empty()) startRoutine(wait());
}

void DemoSceneLoop::update() {
    if (engine().input().keyUp("escape")) engine().quit();
}

fw::Routine DemoSceneLoop::wait() {
    co_await fw::waitRealSeconds(seconds);
    engine().loadScene(nextScene);
}
