#include "game/level/WorldUpdater.hpp"

#include "engine/core/Time.hpp"

void WorldUpdater::resetSharedState(std::int32_t numTNT, bool hasTutorial, float now) {
    state = 0;
    finished = false;
    start_time = now;
    num_clicks = 0;
    num_clicks_final = 0;
    num_tnt_restantes = numTNT;
    time_last_bomb = 0;
    gold_earned = 0;
    passengers_earned = {};
    num_trenes_equibocados = 0;
    num_trenes_descarrilados = 0;
    error_cause.clear();
    is_tutorial = hasTutorial;
    sizeFactor = 1;
}

void WorldUpdater::setErrorCause(std::string_view e) {
    if (error_cause.empty()) error_cause = e;
}

bool WorldUpdater::tapAllowed(const fw::Time& time) {
    return time.timeScale() > 0 && state != 0 &&
           static_cast<float>(time.realtimeSinceStartup()) - start_time > 0.1f;
}
