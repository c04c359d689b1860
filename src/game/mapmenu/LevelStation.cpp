/*
 * Shows one level's state on the map menu and starts that level when asked. start() reads the
 * stored progress once and dresses the station as complete, open or locked; it does not follow
 * later changes. LoadLevel() checks the lock again, then either loads the scene or records the
 * time of a refusal in refused_at. onGUI() reads that time to show a brief message, and also draws
 * the star on the required-stars board.
 */
#include "game/mapmenu/LevelStation.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureStore.hpp"
#include "game/progress/LevelSelection.hpp"
#include "game/services/LocaleManager.hpp"

#include <cmath>

namespace {

// Parts left unassigned are skipped, so a station need not have every panel or marker.
void setShown(const fw::Ref<fw::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

}  // namespace

void LevelStation::setMaterial(const fw::Material& m) {
    if (station) station->material = m;
}

// A result of 0 or less means not completed, and the lock then decides between open and locked.
// Both of these set the red semaforo and pass true to the vias; only a completed level gets the
// flag and the opposite settings.
void LevelStation::start() {
    engine().time().setTimeScale(1);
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
            // at() throws if world or level lies outside the table, so both must be valid indices
            // here. A need of 0 hides the board, as there is no star count to show.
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
    // level counts from 0 here, while scene names and currentLevel count from 1: level 0 asks for
    // the scene of level 1.
    const std::string scene = LevelSelection::sceneName(world, level + 1);
    // A level whose scene has not arrived in this build: loading it would leave the player on a
    // blank screen. The map stays and says so.
    if (engine().sceneSource() && engine().buildIndexOf(scene) < 0) {
        engine().log().warning("map: level " + std::to_string(level + 1) + " of world " +
                               std::to_string(world) + " has no scene '" + scene + "' in this build yet");
        // Must come from the same clock that onGUI() compares it with.
        refused_at = static_cast<float>(engine().time().realtimeSinceStartup());
        return;
    }
    // Set only after the checks above, so a refused press leaves the previous selection as it was,
    // and before the load, so it is already in place for the new scene.
    LevelSelection::currentWorld = world;
    LevelSelection::currentLevel = level + 1;
    engine().loadScene(scene);
}

void LevelStation::onGUI() {
    fw::Gui* gui = engine().gui();
    if (!gui) return;
    const float W = static_cast<float>(engine().screenWidth()),
                H = static_cast<float>(engine().screenHeight());
    // The required stars are a number on the yellow board: a star beside it says what it counts,
    // in the board's right half, as tall as half the board.
    const fw::GameObject* cameraObject = engine().find("Main Camera");
    const fw::Camera* camera = cameraObject ? cameraObject->getComponent<fw::Camera>() : nullptr;
    if (camera && panel_required_stars && panel_required_stars->activeInHierarchy() && engine().textures()) {
        // Both points are in the board's own coordinates, so the star follows the board as it
        // moves, turns or scales. They differ only in height, which gives the star's half size on
        // screen.
        const fw::Vec3 centre = fw::Vec3(panel_required_stars->localToWorld() * fw::Vec4(0.9f, 0, 0.3f, 1));
        const fw::Vec3 top = fw::Vec3(panel_required_stars->localToWorld() * fw::Vec4(0.9f, 0.4f, 0.3f, 1));
        const fw::Vec3 c = camera->worldToScreen(centre, engine().screenWidth(), engine().screenHeight());
        const fw::Vec3 t = camera->worldToScreen(top, engine().screenWidth(), engine().screenHeight());
        // If the points fall at y 300 and 260, the star is 80 pixels square, centred on the first.
        // The test below skips it when the board is behind the camera.
        const float size = 2 * std::abs(c.y - t.y);
        if (c.z > 0 && size > 0)
            gui->drawTexture({c.x - size / 2, c.y - size / 2, size, size},
                             engine().textures()->load("Buttons/star").get());
    }
    const float now = static_cast<float>(engine().time().realtimeSinceStartup());
    // The message stays for 2.5 seconds after a refusal, and a further refused press starts that
    // time again.
    if (now - refused_at > 2.5f) return;
    fw::GuiStyle style;
    style.font = "Fonts/GLAWB";
    style.fontSize = 0.06f * H;
    style.alignment = fw::TextAnchor::MiddleCenter;
    style.wordWrap = true;
    style.outline = 0.004f * H;
    // Sized as shares of the screen: at 1920 x 1080 the box starts at (192, 810) and measures 1536
    // x 162, with text of about 65 pixels.
    gui->label({0.1f * W, 0.75f * H, 0.8f * W, 0.15f * H}, LocaleManager::getLiteral("NEW_LEVELS"), &style);
}

void LevelStation::setViasFreno(bool fr) {
    for (const fw::Ref<Railway>& via : vias)
        if (via) via->setFrenando(fr);
}
