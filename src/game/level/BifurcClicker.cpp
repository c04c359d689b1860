/*
 * Readies a tutorial arrow at start, draws it in the GUI pass once it is due, and passes permitted
 * taps on to the switch.
 */
#include "game/level/BifurcClicker.hpp"

#include "engine/core/Engine.hpp"
#include "game/level/HighlightPlane.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/track/Railway_2x2_bifurc.hpp"

void BifurcClicker::start() {
    // onGUI tests the same flag, so an arrow that was not prepared is not drawn.
    if (!showFlecha) return;
    prepareFlecha(engine());
    showing_flecha = true;
    start_time = static_cast<float>(engine().time().time());
}

void BifurcClicker::onGUI() {
    if (!showFlecha || !showing_flecha || engine().time().timeScale() <= 0 || WorldUpdater::finished) return;
    if (!flechaDue(engine())) return;
    passFlecha(engine(), gameObject().position(), 1.2f, "TUTORIAL_BIFUC");
}

void BifurcClicker::onTapReleased() {
    DoOnMouseUp();
}

void BifurcClicker::DoOnMouseUp() {
    if (!WorldUpdater::tapAllowed(engine().time())) {
        // Refused (before the start, while paused): the player still sees and hears that it was.
        if (bifurcSript)
            if (HighlightPlane* high = bifurcSript->high.get()) high->setError();
        return;
    }
    // The switch's answer is not read, so the arrow and text go even if it refuses.
    if (bifurcSript) bifurcSript->onTapReleased();
    showing_flecha = false;
    WorldUpdater::destroyTutorial();
}
