/*
 * Runs the wait as a routine, so start returns at once and frames continue.
 */
#include "game/startup/SplashScreen.hpp"

#include "engine/core/Engine.hpp"
#include "game/progress/LevelSelection.hpp"

void SplashScreen::start() {
    startRoutine(waitAndOpenMenu());
}

fw::Routine SplashScreen::waitAndOpenMenu() {
    co_await fw::waitSeconds(4);
    engine().loadScene(LevelSelection::menuScene);
}
