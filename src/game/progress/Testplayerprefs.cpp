/*
 * Adds one to a counter in the engine's own store and logs it; with no store it logs an error and
 * counts nothing.
 */
#include "game/progress/Testplayerprefs.hpp"

#include "engine/core/Engine.hpp"
#include "engine/platform/PreferenceStore.hpp"

void Testplayerprefs::start() {
    fw::PreferenceStore* store = engine().preferences();
    if (!store) {
        engine().log().error("Testplayerprefs: no preference store to count in");
        return;
    }
    int cl = store->getInt("CURRENT_LEVEL", 0) + 1;
    store->setInt("CURRENT_LEVEL", cl);
    engine().log().info("cl=" + std::to_string(cl));
}
