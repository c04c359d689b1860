/*
 * Plays one won level from reading the save file to writing it again. The start checks the scene's
 * fields, loads the saved state, logs where the level stands and hands over to a routine, which
 * waits, grants the achievement, raises the level's value and saves. A field out of range ends the
 * run with a logged error before anything is read or written.
 */
#include "game/progress/ProgressDemo.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "game/progress/GameServicesTrain.hpp"
#include "game/progress/LevelSelection.hpp"
#include "game/progress/Logros.hpp"
#include "game/progress/PlayerPrefsCustom.hpp"

void ProgressDemo::start() {
    fw::Log& log = engine().log();
    if (std::find(Logros::LogrosKeys.begin(), Logros::LogrosKeys.end(), logro) == Logros::LogrosKeys.end()) {
        log.error("ProgressDemo: '" + logro + "' is not an achievement key");
        return;
    }
    if (world < 0 || world >= LevelSelection::worldCount || position < 1 ||
        position > LevelSelection::positionCount || stars < 0 || stars > 3) {
        log.error("ProgressDemo: no level " + std::to_string(world) + "_" + std::to_string(position) +
                  " with " + std::to_string(stars) + " stars");
        return;
    }
    const std::string read =
        GameServicesTrain::loadAppState()
            ? "entries read from the save file: " + std::to_string(PlayerPrefsCustom::prefs_data.size())
            : std::string("the save file was not read");
    // isLevelComplete counts positions from 0, the stored key from 1: position 1 of world 0 is
    // asked for as (0, 0) here and stored as "LevelComplete_0_1" below.
    log.info("progress: " + read + "; level " + std::to_string(world) + "_" + std::to_string(position) +
             " stands at " + std::to_string(LevelSelection::isLevelComplete(world, position - 1)));
    startRoutine(winLater());
}

fw::Routine ProgressDemo::winLater() {
    co_await fw::waitSeconds(delay);
    fw::Log& log = engine().log();
    log.info(Logros::setLogro(logro) ? "achievement " + logro + " granted"
                                     : "achievement " + logro + " was granted before");
    const std::string key = "LevelComplete_" + std::to_string(world) + "_" + std::to_string(position);
    // A stored 4 (three stars) stays 4 when the level is won again with one star, as max(4, 2) is
    // 4.
    const int value = std::max(PlayerPrefsCustom::GetInt(key, 0), stars + 1);
    PlayerPrefsCustom::SetInt(key, value);
    const bool written = GameServicesTrain::saveAppState();
    log.info("progress: " + key + " = " + std::to_string(value) +
             (written ? ", save file written" : ", save file not written"));
}
