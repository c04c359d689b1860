// The tutorial arrows as the player sees them in the GUI's draw list (size, place, bob, delay, what
// opens and closes the tutorial box) and the follow camera.

#include "PiecesFixture.hpp"

#include "game/level/Bank.hpp"
#include "game/level/CameraFollow.hpp"
#include "game/level/Rocks.hpp"
#include "game/level/Semaforo.hpp"
#include "game/level/SemaforoClicker.hpp"
#include "game/level/TrainstationPickup.hpp"
#include "game/level/TutorialFlechaAlerta.hpp"
#include "game/services/LocaleManager.hpp"

#include <algorithm>

#include <cmath>

namespace {

// The arrow drawn in the last pass, if any.
const fw::GuiDrawItem* arrow(const fw::Gui& gui) {
    for (const fw::GuiDrawItem& item : gui.drawList().items)
        if (item.texture == "Textures/flecha") return &item;
    // A null result means the last pass drew no arrow. The pointer refers to an item of the GUI's
    // own draw list, so the tests call this again after each frame instead of keeping it.
    return nullptr;
}

// Follows one light through waiting, running, time scale 0 and tap. The light lies at the origin
// under the camera, so it shows at the screen's centre, (640, 360), and the expected places are
// counted from there.
TEST_F(PiecesTest, ALightsArrowShowsOneSecondAfterTheStartBobsOverItAndGoesWithATap) {
    camera({0, 0, 0});
    waiting();
    fw::GameObject& light = piece("Semaforo", "light", {0, 0, 0});
    // Set before the first frame, because the piece sets itself up in that frame.
    light.getComponent<SemaforoClicker>()->showFlecha = true;
    frames(100);  // two seconds before the start: game time stands still
    EXPECT_EQ(arrow(gui), nullptr);
    EXPECT_FALSE(WorldUpdater::tutorial_on);

    running(5);
    // The second is measured on game time from here. running(5) puts the start five real seconds
    // back, so a delay counted from start_time would be over at once and the check below would
    // fail.
    const double startedAt = gameTime();
    runUntil([&] { return arrow(gui) != nullptr; }, 200);
    ASSERT_NE(arrow(gui), nullptr);
    EXPECT_NEAR(gameTime() - startedAt, 1.0, 0.041);
    EXPECT_TRUE(WorldUpdater::tutorial_on);
    EXPECT_EQ(WorldUpdater::tutorial_text, LocaleManager::getLiteral("TUTORIAL_SEMAF"));

    // 0.12 W wide, the picture's proportions (230 x 276), centred over the light with its top one
    // arrow height above it, bobbing by 1 % of the height with cos(10 t).
    const float w = 0.12f * 1280, h = w * 276 / 230;
    std::vector<float> ys;
    // Forty frames of 0.02 s are 0.8 s, or 8 radians of cos(10 t). That is more than a full turn
    // of 6.28, so both ends of the bob are sampled.
    for (int i = 0; i < 40; ++i) {
        frame();
        const fw::GuiDrawItem* a = arrow(gui);
        ASSERT_NE(a, nullptr);
        EXPECT_NEAR(a->rect.width, w, 1e-3);
        EXPECT_NEAR(a->rect.height, h, 1e-3);
        EXPECT_NEAR(a->rect.x, 640 - w / 2, 0.5);
        EXPECT_NEAR(a->rect.y, 360 - h + 7.2 * std::cos(10 * gameTime()), 0.5);
        ys.push_back(a->rect.y);
    }
    // The bob is 1 % of 720, so 7.2 pixels each way and 14.4 from end to end. Its size is checked
    // apart from its phase.
    EXPECT_NEAR(*std::max_element(ys.begin(), ys.end()) - *std::min_element(ys.begin(), ys.end()), 14.4, 0.5);

    // Paused: hidden. Then a tap on the light takes arrow and text away.
    engine.time().setTimeScale(0);
    // Only the time scale changes here and the state stays 1, which is enough to hide this arrow.
    frame();
    EXPECT_EQ(arrow(gui), nullptr);
    running(5);
    // tap() runs a frame for the press and one for the release, so the draw list read next was
    // already made after the tap.
    ASSERT_TRUE(tap(light));
    EXPECT_EQ(arrow(gui), nullptr);
    EXPECT_FALSE(WorldUpdater::tutorial_on);
}

// Unlike the light's arrow, this one must stay in the draw list while game time is stopped.
TEST_F(PiecesTest, AStationsArrowComesWhenItsQueueEmptiesAndStaysWhilePaused) {
    camera({0, 0, 0});
    running(5);
    line(-12, -2);
    line(2, 6);
    fw::GameObject& object = piece("TrainstationPickup", "station", {0, 0, 0});
    TrainstationPickup& station = *object.getComponent<TrainstationPickup>();
    // One passenger of colour 1 and a locomotive of that colour: a single boarding empties the
    // queue, which is what brings the arrow.
    station.num_passengers = {1};
    station.showFlecha = true;
    vehicle("locomotive", "red", {-40, 0, 0}, 0, 1);
    runUntil([&] { return station.showing_flecha; }, 2000);
    // The flag may be raised after that frame's GUI pass, so one more frame makes sure of a pass
    // with it set.
    frame();
    ASSERT_NE(arrow(gui), nullptr);
    EXPECT_EQ(WorldUpdater::tutorial_text, LocaleManager::getLiteral("TUTORIAL_STATION"));
    engine.time().setTimeScale(0);
    WorldUpdater::state = 2;
    frame();
    EXPECT_NE(arrow(gui), nullptr) << "drawn on the paused screen too";
    ASSERT_TRUE(tap(object));
    EXPECT_EQ(arrow(gui), nullptr);
}

TEST_F(PiecesTest, ABanksArrowAndTextComeWhenItsCoinsStopAndGoWithTheNextGuardedTap) {
    camera({0, 0, 0});
    running(5);
    line(-12, -2);
    line(2, 6);
    fw::GameObject& object = piece("Bank", "bank", {0, 0, 0});
    Bank& bank = *object.getComponent<Bank>();
    bank.showFlecha = true;
    // At 100 gold a second a 0.02 s frame pays 2, so ten paying frames reach this limit. The first
    // check for the arrow comes after the second of them, with 4 of 20 paid.
    bank.moneyLimit = 20;
    vehicle("locomotive", "red", {-40, 0, 0}, 0, 1);
    runUntil([&] { return bank.moneyEarned > 0; }, 2000);
    frame();
    EXPECT_EQ(arrow(gui), nullptr) << "not while it pays";
    runUntil([&] { return bank.showing_flecha; }, 100);
    EXPECT_EQ(bank.moneyEarned, 20);
    frame();
    const fw::GuiDrawItem* a = arrow(gui);
    ASSERT_NE(a, nullptr);
    const float w = 0.12f * 1280, h = w * 276 / 230;
    // With h = 184.32 the top edge lies around 360 - 368.64 = -8.64, so a little of the arrow is
    // above the screen and y is negative.
    EXPECT_NEAR(a->rect.y, 360 - 2 * h + 7.2 * std::cos(10 * gameTime()), 0.5) << "two arrow heights up";
    EXPECT_EQ(WorldUpdater::tutorial_text, LocaleManager::getLiteral("TUTORIAL_CASAS"));
    // The locomotive still stands in the bank and the level is running, so the bank's guard lets
    // this tap through.
    ASSERT_TRUE(tap(object));
    EXPECT_EQ(arrow(gui), nullptr);
    EXPECT_FALSE(WorldUpdater::tutorial_on);
}

// No track or train is needed here: the arrow depends on the delay and the tap alone.
TEST_F(PiecesTest, ARockFallsArrowWaitsItsDelayAndGoesOnceItsDynamiteIsLitEvenWhenTheTapIsRefused) {
    camera({0, 0, 0});
    fw::GameObject& object = piece("Rocks", "rocks", {0, 0, 0});
    Rocks& rocks = *object.getComponent<Rocks>();
    rocks.showFlecha = true;
    rocks.delayFlecha = 2;
    // The count is static and shared between tests, so it is set here. Zero makes the tap below a
    // refused one, heard as the error sound.
    WorldUpdater::num_tnt_restantes = 0;
    running(5);
    const double startedAt = gameTime();
    runUntil([&] { return arrow(gui) != nullptr; }, 300);
    EXPECT_NEAR(gameTime() - startedAt, 2.0, 0.041);
    EXPECT_EQ(WorldUpdater::tutorial_text, LocaleManager::getLiteral("TUTORIAL_ROCKS"));
    ASSERT_TRUE(tap(object));  // no dynamite: refused, and still the arrow goes
    EXPECT_EQ(played("error"), 1);
    EXPECT_EQ(arrow(gui), nullptr);
    EXPECT_FALSE(WorldUpdater::tutorial_on);
}

// No camera is set up, since the place comes from fractions of the screen: 0.5 of 1280 and 0.5 of
// 720 give (640, 360). With this anchor the picture's middle lies on that point, so its left edge
// is at 640 - 76.8 = 563.2.
TEST_F(PiecesTest, AStandAloneArrowAnchoredAtItsCentreSitsOnTheScreenCentreForFourSeconds) {
    fw::GameObject& object = engine.createObject("alert");
    TutorialFlechaAlerta& alert = object.addComponent<TutorialFlechaAlerta>();
    alert.showFlecha = true;
    alert.position_x = 0.5f;
    alert.position_y = 0.5f;
    alert.flecha_anchor = 4;
    alert.alert_text = "TUTORIAL_PORTAL";
    running(5);
    const double startedAt = gameTime();
    std::vector<double> shown;
    // 400 frames are eight seconds: one of delay, four with the arrow and about three more. If the
    // arrow came back in that rest, the span from first to last sighting would exceed four
    // seconds.
    for (int i = 0; i < 400; ++i) {
        frame();
        if (const fw::GuiDrawItem* a = arrow(gui)) {
            shown.push_back(gameTime());
            const float w = 0.12f * 1280, h = w * 276 / 230;
            EXPECT_NEAR(a->rect.x + w / 2, 640, 1e-3);
            EXPECT_NEAR(a->rect.y + h / 2, 360 + 7.2 * std::cos(10 * gameTime()), 0.01);
        }
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_NEAR(shown.front() - startedAt, 1.0, 0.041);
    EXPECT_NEAR(shown.back() - shown.front(), 4.0, 0.041);
    // Read about three seconds after the arrow has gone: the text outlasts it.
    EXPECT_EQ(WorldUpdater::tutorial_text, LocaleManager::getLiteral("TUTORIAL_PORTAL"));
}

TEST_F(PiecesTest, AStandAloneArrowsAnchorIsTheCornerOrEdgeItNames) {
    const float W = 1280, H = 720, w = 0.12f * W, h = w * 276 / 230;
    // Anchor k: column k % 3 and row k / 3 of the arrow at the point (0.3 W, 0.6 H): left, centre
    // or right; top, middle or bottom.
    for (int anchor = 0; anchor <= 8; ++anchor) {
        SCOPED_TRACE("anchor " + std::to_string(anchor));
        engine.clear();
        fw::GameObject& object = engine.createObject("alert");
        TutorialFlechaAlerta& alert = object.addComponent<TutorialFlechaAlerta>();
        alert.showFlecha = true;
        alert.position_x = 0.3f;
        alert.position_y = 0.6f;
        alert.flecha_anchor = anchor;
        running(5);
        const fw::GuiDrawItem* a = nullptr;
        for (int i = 0; i < 100 && !a; ++i) {
            frame();
            a = arrow(gui);
        }
        ASSERT_NE(a, nullptr);
        const float column = static_cast<float>(anchor % 3), row = static_cast<float>(anchor / 3);
        EXPECT_NEAR(a->rect.x, 0.3f * W - column * w / 2, 1e-3);
        EXPECT_NEAR(a->rect.y, 0.6f * H - row * h / 2 + 0.01f * H * std::cos(10 * gameTime()), 0.01);
        EXPECT_NEAR(a->rect.width, w, 1e-3);
    }
}

TEST_F(PiecesTest, TheFollowCameraKeepsItsDistanceBehindAndWithNoDampingNeverTurnsOrRises) {
    fw::GameObject& target = engine.createObject("target");
    target.setPosition({10, 2, 20});
    target.setEulerAngles({0, 90, 0});
    fw::GameObject& cam = engine.createObject("cam");
    cam.setPosition({0, 20, 0});  // well above the 2 + 5 it rises to
    CameraFollow& follow = cam.addComponent<CameraFollow>();
    follow.target = &target;
    follow.heightDamping = 0;
    follow.rotationDamping = 0;
    frames(20);
    // Yaw 0 kept: 10 behind along -z, height 20 kept.
    EXPECT_NEAR(cam.position().x, 10, 1e-4);
    EXPECT_NEAR(cam.position().y, 20, 1e-4);
    EXPECT_NEAR(cam.position().z, 10, 1e-4);
    // With damping it turns towards the target's heading and comes to its height plus 5: each
    // frame of 0.02 s closes 2 x 0.02 of the height still to go.
    follow.heightDamping = 2;
    follow.rotationDamping = 3;
    frame();
    EXPECT_NEAR(cam.position().y, 20 + (7 - 20) * 0.04f, 1e-3);
    frame();
    EXPECT_NEAR(cam.position().y, 7 + 13 * 0.96f * 0.96f, 1e-3);
    frames(298);
    EXPECT_NEAR(cam.position().x, 0, 1e-2);
    EXPECT_NEAR(cam.position().y, 7, 1e-2);
    EXPECT_NEAR(cam.position().z, 20, 1e-2);
}

}  // namespace
