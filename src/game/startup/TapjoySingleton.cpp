/*
 * Checks the static `instance` at wake-up; a duplicate returns before the assignment, so the
 * reference keeps naming the survivor.
 */
#include "game/startup/TapjoySingleton.hpp"

#include "engine/core/Engine.hpp"

void TapjoySingleton::awake() {
    if (instance && instance.get() != this) {
        gameObject().destroy();
        return;
    }
    instance = this;
    engine().dontDestroyOnLoad(gameObject());
}
