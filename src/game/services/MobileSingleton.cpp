/*
 * The first object to wake claims the shared reference and survives scene loads; later ones
 * destroy themselves.
 */
#include "game/services/MobileSingleton.hpp"

#include "engine/core/Engine.hpp"

void MobileSingleton::awake() {
    if (instance && &instance->gameObject() != &gameObject()) {
        gameObject().destroy();
        return;
    }
    instance = this;
    engine().dontDestroyOnLoad(gameObject());
}
