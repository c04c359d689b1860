/*
 * Holds locomotives of the bank's colour on its straights and pays out gold while they stand. The
 * trigger callbacks set `train` and the hold, each physics step reads `train` to pay, and a tap
 * lifts the hold but leaves `train` set until the exit callback clears it. `moneyEarned` links the
 * paying to the badge, whose number is the remainder. The badge gets its place on the first
 * update, not in start.
 */
#include "game/level/Bank.hpp"

#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Animation.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureStore.hpp"
#include "game/level/HighlightPlane.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/menu/MainMenu.hpp"
#include "game/services/LocaleManager.hpp"
#include "game/track/Railway_1x1.hpp"
#include "game/track/TrainMovement.hpp"

#include <algorithm>
#include <cmath>
#include <string>

void Bank::start() {
    started = false;
    showing_flecha = false;
    black_tint = {0, 0, 0, 0.7f};
    prepareFlecha(engine());
    if (!empty_tex && engine().textures()) empty_tex = engine().textures()->load("Buttons/empty_black");
    // Stops adding at three straights, counting those already in the list. Each one added starts
    // with its semaforo cleared and not held.
    for (const auto& child : gameObject().children())
        if (child->compareTag("via") && vias.size() < 3)
            if (Railway_1x1* via = child->getComponent<Railway_1x1>()) {
                vias.emplace_back(via);
                via->setSemaforo(nullptr);
                via->setFrenando(false);
            }
    train = nullptr;
    if (fw::GameObject* plane = gameObject().findChild("hilight_plane"))
        high = plane->getComponent<HighlightPlane>();
    if (high) high->setDisabled();
    coins = gameObject().findChild("coin-anim/coin");
}

void Bank::firstFrame() {
    // Set before the camera lookup, so the placing is tried once; with no camera the badge
    // rectangle stays as it was.
    started = true;
    fw::GameObject* cameraObject = engine().find("Main Camera");
    fw::Camera* camera = cameraObject ? cameraObject->getComponent<fw::Camera>() : nullptr;
    if (!camera) return;
    const float W = static_cast<float>(engine().screenWidth());
    const fw::Vec3 s =
        camera->worldToScreen(gameObject().position(), engine().screenWidth(), engine().screenHeight());
    placeFlecha(engine(), gameObject().position(), 2.0f);
    // The badge keeps the picture's proportions: on a screen 1000 wide it is 80 wide, and a 128 by
    // 64 picture makes it 40 high. With no usable picture the height is half the width.
    empty_rect.width = 0.08f * W;
    empty_rect.height = empty_tex && empty_tex->width() > 0
                            ? empty_rect.width * static_cast<float>(empty_tex->height()) /
                                  static_cast<float>(empty_tex->width())
                            : 0.5f * empty_rect.width;
    // The camera's y is from the top: the design's H - sy.
    empty_rect.x = std::max(0.0f, s.x);
    empty_rect.y = std::max(0.0f, s.y);
}

void Bank::update() {
    if (!started) firstFrame();
}

void Bank::fixedUpdate() {
    // The speed must be exactly zero, so a train still slowing down or already pulling away earns
    // nothing.
    if (!train || train->vel_act != 0) return;
    if (moneyEarned < moneyLimit) {
        const auto step = static_cast<std::int32_t>(std::floor(engine().time().fixedDeltaTime() * 100));
        // The last payment is cut to what is left: with a step of 2 and 299 of 300 paid, it is 1.
        const std::int32_t amount = std::min(step, moneyLimit - moneyEarned);
        moneyEarned += amount;
        WorldUpdater::gold_earned += static_cast<float>(amount);
        if (amount >= 1) {
            if (!coinsPlaying()) playCoins(true);
            return;
        }
    }
    // Only an empty bank stops the coins and asks for the tap: a frame that paid nothing because
    // game time stood still (a pause, a freeze) or ran too short is no sign that the gold is gone.
    if (moneyEarned >= moneyLimit && coinsPlaying()) {
        // Stopping the coins makes coinsPlaying false, so this block, tutorial text included, does
        // not run again on the next step.
        playCoins(false);
        if (showFlecha) {
            showing_flecha = true;
            WorldUpdater::createTutorialText(engine(), LocaleManager::getLiteral("TUTORIAL_CASAS"));
        }
    }
}

bool Bank::coinsPlaying() const {
    const fw::Animation* animation = coins ? coins->getComponent<fw::Animation>() : nullptr;
    return animation && coins->activeSelf() && animation->isPlaying();
}

void Bank::playCoins(bool on) {
    if (!coins) return;
    fw::Animation* animation = coins->getComponent<fw::Animation>();
    if (on) {
        coins->setActive(true);
        if (animation && !animation->clips.empty()) animation->play(animation->clips.front().name);
    } else {
        if (animation) animation->stop();
        coins->setActive(false);
    }
}

void Bank::onTriggerEnter(fw::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    TrainMovement* locomotive = other.gameObject().getComponent<TrainMovement>();
    // A tagged wagon is passed over here, so only a locomotive can become `train`, but it still
    // lights the plane below.
    if (locomotive && !locomotive->is_wagon) {
        if (locomotive->color == trainColor) {
            train = locomotive;
            setFrenando(true);
        } else if (!train) {
            // Trains of other colours run through; one that comes in while the bank holds its own
            // train does not let that one go.
            setFrenando(false);
        }
    }
    if (high) high->setEnabled();
}

void Bank::onTriggerExit(fw::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    TrainMovement* locomotive = other.gameObject().getComponent<TrainMovement>();
    // Only the held train's leaving lets the bank go: a train of another colour that ran through
    // just ahead leaves while the bank's own train is already in, and that one stays held.
    if (locomotive && !locomotive->is_wagon && (!train || train.get() == locomotive)) {
        train = nullptr;
        setFrenando(false);
    }
    if (high) high->setDisabled();
}

void Bank::onTapReleased() {
    DoOnMouseUp();
}

void Bank::DoOnMouseUp() {
    if (!WorldUpdater::tapAllowed(engine().time())) return;
    // Cleared before the train check, so a tap with no train inside also dismisses the arrow and
    // text, though it is not counted.
    showing_flecha = false;
    WorldUpdater::destroyTutorial();
    if (!train) {
        if (high) high->setError();
        return;
    }
    ++WorldUpdater::num_clicks;
    // `train` stays set: paying can go on until the train's speed leaves zero, and onTriggerExit
    // does the clearing.
    setFrenando(false);
    if (high) high->setClick();
}

void Bank::setFrenando(bool fr) {
    for (const fw::Ref<Railway_1x1>& via : vias)
        if (via) via->setFrenando(fr);
}

void Bank::onGUI() {
    fw::Gui* gui = engine().gui();
    if (!gui) return;
    const bool running = engine().time().timeScale() > 0;
    if (running && showing_flecha) drawFlecha(engine());

    if (!running && (WorldUpdater::state != 0 || WorldUpdater::is_tutorial)) return;
    if (WorldUpdater::finished) return;
    const float W = static_cast<float>(engine().screenWidth()),
                H = static_cast<float>(engine().screenHeight());
    const float x = empty_rect.x, y = empty_rect.y;
    // On a 1000 by 600 screen, a badge at (300, 50) is skipped by the left test and one at (700,
    // 80) by the right, while one at (500, 50) is drawn.
    if (WorldUpdater::state == 0 && ((x < 0.4f * W && y < 0.1f * H) || (x > 0.65f * W && y < 0.15f * H)))
        return;
    // The GUI's colour outlasts this call: the picture takes the dark tint, the number needs
    // white, and the earlier colour is put back at the end.
    const fw::Color saved = gui->color;
    gui->color = black_tint;
    gui->drawTexture(empty_rect, empty_tex.get());
    gui->color = {1, 1, 1, 1};
    MainMenu::showLabel(*gui, W, empty_rect.x, empty_rect.y, empty_rect.width, empty_rect.height, 28,
                        std::to_string(moneyLimit - moneyEarned));
    gui->color = saved;
}
