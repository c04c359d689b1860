/*
 * Reads a level's progress once at start and dresses the station to match, taking one of three
 * paths: open, locked or complete. Each path sets both the complete and the locked panel, so
 * neither keeps the state it had in the scene. A tap checks the lock again rather than relying on
 * what was shown, then records the level and loads its scene.
 */
#include "game/mapmenu/LevelStation.hpp"

#include "engine/core/Engine.hpp"
#include "game/progress/LevelSelection.hpp"
#include "game/services/LocaleManager.hpp"

namespace {

void setShown(const fw::Ref<fw::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

}  // namespace

void LevelStation::setMaterial(const fw::Material& m) {
    if (station) station->material = m;
}

void LevelStation::start() {
    // The map runs at normal speed whatever time scale was in force before.
    engine().time().setTimeScale(1);
    // Zero or less means not yet completed. A result of 3 lights the first two star markers, since
    // only indices 0 and 1 pass the test in the loop below.
    const int v = LevelSelection::isLevelComplete(world, level);
    if (v <= 0) {
        setShown(flag, false);
        if (LevelSelection::isLevelUnlocked(world, level)) {
            setMaterial(material_active);
            setShown(panel_complete, false);
            setShown(panel_locked, false);
            if (highlight) highlight->setActive();
        } else {
            setMaterial(material_locked);
            setShown(panel_complete, false);
            setShown(panel_locked, true);
            if (highlight) highlight->setLocked();
            // `at` throws for a world or level outside the table, so both must be valid indices. A
            // level can be locked without needing stars, and then the requirement is hidden.
            const int need = LevelSelection::LevelStarsNeeded.at(world).at(level);
            if (need <= 0) {
                setShown(panel_required_stars, false);
            } else {
                setShown(panel_required_stars, true);
                if (num_requireds)
                    num_requireds->text =
                        LocaleManager::getLiteral("STARS_NEEDED_2", "stars", std::to_string(need));
            }
        }
        // Open and locked levels alike get the red signal and braking tracks; only a completed one
        // gets green and released tracks.
        if (semaforo) semaforo->setRojo();
        setViasFreno(true);
        return;
    }
    setMaterial(material_complete);
    setShown(panel_complete, true);
    setShown(panel_locked, false);
    // v is stars + 1: one marker per star earned.
    for (std::size_t i = 0; i < stars.size(); ++i) setShown(stars[i], static_cast<int>(i) + 1 < v);
    if (highlight) highlight->setComplete();
    setShown(flag, true);
    if (semaforo) semaforo->setVerde();
    setViasFreno(false);
}

void LevelStation::LoadLevel() {
    if (!LevelSelection::isLevelUnlocked(world, level)) return;
    LevelSelection::currentWorld = world;
    // `level` counts from 0 but the current level and the scene name count from 1, so the first
    // station stores 1.
    LevelSelection::currentLevel = level + 1;
    engine().loadScene(LevelSelection::sceneName(world, level + 1));
}

void LevelStation::setViasFreno(bool fr) {
    for (const fw::Ref<Railway>& via : vias)
        if (via) via->setFrenando(fr);
}
