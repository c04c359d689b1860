#pragma once
// A bank over up to three straights (its children tagged "via"). A locomotive of the bank's colour
// that enters its trigger is held; while it stands the bank pays it gold, 100 per second of game
// time floored per physics step (2 a step), up to `moneyLimit` over the whole level, with the coin
// animation running while it pays. (Floored per rendered frame, the gold a second would depend on
// the frame rate: 90 at 30 frames a second, 60 at 60.) Locomotives of other colours run through. A tap lets
// the held train go, counted; taps are guarded (game time running, the level started, more than 0.1 s since
// the start), and a guarded tap with no train inside is refused.
//
// Over the bank a badge shows the gold left, except where the HUD sits while the level waits for
// its start.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/gui/Rect.hpp"
#include "game/level/TutorialFlecha.hpp"

#include <cstdint>
#include <memory>
#include <vector>

class HighlightPlane;
class Railway_1x1;
class TrainMovement;

class Bank : public fw::Component, public TutorialFlecha {
public:
    std::vector<fw::Ref<Railway_1x1>> vias;
    fw::Ref<TrainMovement> train;  // the locomotive of the bank's colour inside
    fw::Ref<HighlightPlane> high;
    fw::Ref<fw::GameObject> coins;                 // child "coin-anim/coin", the coin animation
    std::int32_t moneyLimit = 300;                 // designer: gold the bank holds
    std::int32_t trainColor = 1;                   // designer: colour of the locomotives it serves
    std::int32_t moneyEarned = 0;                  // gold paid out so far
    std::shared_ptr<const fw::Texture> empty_tex;  // "Buttons/empty_black"
    fw::Rect empty_rect;                           // the badge
    fw::Color black_tint{0, 0, 0, 0.7f};

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(fw::Collider& other) override;
    void onTriggerExit(fw::Collider& other) override;
    void onTapReleased() override;
    virtual void DoOnMouseUp();
    virtual void setFrenando(bool fr);
    void onGUI() override;

private:
    void firstFrame();
    bool coinsPlaying() const;
    void playCoins(bool on);
};
