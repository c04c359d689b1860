// The level controller in a running game: the finish check and its loss reasons, stars into stored
// progress and the leaderboards, skips, the back key, the tries' refill on an injected clock, the
// way on after a world's last level, and what the HUD and the win panel draw.

#include "app/GameRuntime.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/audio/AudioSourceComponent.hpp"
#include "engine/gui/GuiDrawList.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/platform/HeadlessWindow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureStore.hpp"
#include "engine/text/TextEngine.hpp"
#include "game/level/Bank.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/menu/MainMenu.hpp"
#include "game/progress/GameServicesBase.hpp"
#include "game/progress/GameServicesTrain.hpp"
#include "game/progress/LevelSelection.hpp"
#include "game/progress/Logros.hpp"
#include "game/progress/PlayerPrefsCustom.hpp"
#include "game/progress/Tracker.hpp"
#include "game/services/LocaleManager.hpp"
#include "game/services/SoundManager.hpp"
#include "game/track/Railway_1x1.hpp"
#include "game/track/Road_01.hpp"
#include "game/track/Road_curve.hpp"
#include "game/track/TrainMovement.hpp"
#include "game/track/UVAnimation.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace {

// A signed-in game service that remembers every score sent.
class RecordingServices : public GameServicesBase {
public:
    // Static, so a test can read the scores without a pointer to the component; the list therefore
    // outlives the component and has to be cleared by hand.
    static inline std::vector<std::pair<int, std::string>> scores;
    void initializeNative() override {}
    void setAchievementNative(const std::string&) override {}
    void addAchievementNative(const std::string&, int) override {}
    void showAchievementsNative() override {}
    void sendScoreNative(int val, const std::string& board) override { scores.emplace_back(val, board); }
    void showLeaderBoardNative(const std::string&) override {}
    // The code under test sees a signed-in player as soon as this component exists, with no
    // sign-in step to go through.
    bool isLoggedNative() override { return true; }
    void signInNative() override {}
    void signOutNative() override {}
    std::string getShowNameNative() override { return ""; }
    std::string getPlayerIDNative() override { return ""; }
};

// 2026-03-01 12:00:00 on the local wall clock, seconds since 1970.
constexpr std::int64_t kNoon = 20513LL * 86400 + 12 * 3600;

class LevelRuntime : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's stored
        // progress.
        dataDir_ = ::testing::TempDir() + "levelplay-runtime-" + std::to_string(getpid());
        std::filesystem::remove_all(dataDir_);
        // These statics outlive the fixture object, so they are reset both before and after a
        // test; otherwise the world and level chosen by one test would leak into the next.
        LevelSelection::reset();
        GameServicesBase::reset();
        RecordingServices::scores.clear();
    }
    void TearDown() override {
        // The runtime goes first, while the window it was handed and its data folder still exist;
        // the statics and the folder follow.
        runtime_.reset();
        GameServicesBase::reset();
        LevelSelection::reset();
        std::filesystem::remove_all(dataDir_);
    }

    // The demo level loaded and set up (its first frame run), on a clock standing at `now`.
    WorldUpdater& open(const std::string& scene = "level_demo1", std::int64_t now = kNoon) {
        if (!runtime_) {
            runtime_ = std::make_unique<GameRuntime>(RuntimeOptions{FERROWICK_ASSET_DIR, {}, dataDir_, 0});
            window_ = std::make_unique<fw::HeadlessWindow>(width_, height_);
            engine().setWindow(window_.get());
        }
        clock_ = now;
        engine().setLocalClock([this] { return clock_; });
        EXPECT_TRUE(engine().loadSceneNow(scene));
        frame();
        WorldUpdater* level = engine().findObjectOfType<WorldUpdater>();
        EXPECT_NE(level, nullptr);
        return *level;
    }
    fw::Engine& engine() { return runtime_->engine(); }
    void frame() { runtime_->frame(1.0 / 30); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void pressKey(const std::string& key) {
        engine().input().keyPressed(key);
        frame();
        engine().input().keyReleased(key);
        frame();
    }
    void start() {
        engine().input().pointerPressed({640, 360});
        frame();
        engine().input().pointerReleased({640, 360});
        frame();
    }
    std::vector<TrainMovement*> locomotives() {
        std::vector<TrainMovement*> out;
        for (TrainMovement* t : engine().findObjectsOfType<TrainMovement>())
            if (!t->is_wagon) out.push_back(t);
        return out;
    }
    // Holds the screen for `seconds`, as the demo scripts' "hold" does.
    void hold(double seconds) {
        engine().input().pointerPressed({640, 360});
        frames(static_cast<int>(seconds * 30));
        engine().input().pointerReleased({640, 360});
        frame();
    }
    // Taps the named object where its tap collider shows, through the picker, as a player does.
    void tap(const std::string& name) {
        fw::GameObject* target = engine().find(name);
        ASSERT_NE(target, nullptr) << name;
        const fw::Collider* collider = target->getComponent<fw::Collider>();
        if (!collider) collider = target->getComponentInChildren<fw::Collider>();
        ASSERT_NE(collider, nullptr) << name;
        const fw::Camera* camera = engine().find("Main Camera")->getComponent<fw::Camera>();
        const fw::Vec4 world = collider->gameObject().localToWorld() * fw::Vec4(collider->shape().center, 1);
        const fw::Vec3 s =
            camera->worldToScreen(fw::Vec3(world), engine().screenWidth(), engine().screenHeight());
        const fw::Vec2 at(s.x, s.y);
        ASSERT_EQ(engine().pick(at), &collider->gameObject()) << name;
        engine().input().pointerPressed(at);
        frame();
        engine().input().pointerReleased(at);
        frame();
    }
    template <class Done>
    void runUntil(Done done, int limit = 30 * 30) {
        for (int i = 0; i < limit && !done(); ++i) frame();
    }
    int played(const std::string& clip) {
        int n = 0;
        for (const fw::SoundStart& start : runtime_->audio().soundsStarted()) n += start.clip == clip;
        return n;
    }
    void signIn() { engine().createObject("services").addComponent<RecordingServices>(); }
    // Labels of the last GUI pass whose text is `text`, the coloured (last) copy of each outlined one.
    std::vector<fw::GuiDrawItem> labels(const std::string& text) {
        std::vector<fw::GuiDrawItem> found;
        const auto& items = runtime_->gui().drawList().items;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].kind == fw::GuiItemKind::Label && items[i].text == text &&
                (i + 1 == items.size() || items[i + 1].text != text ||
                 items[i + 1].kind != fw::GuiItemKind::Label))
                found.push_back(items[i]);
        return found;
    }
    std::vector<fw::GuiDrawItem> pictures(const std::string& texture) {
        std::vector<fw::GuiDrawItem> found;
        for (const fw::GuiDrawItem& item : runtime_->gui().drawList().items)
            if (item.texture == texture) found.push_back(item);
        return found;
    }

    std::string dataDir_;
    // Read once, when the first open() creates the window; a later change has no effect within the
    // test.
    int width_ = 1280, height_ = 720;
    std::unique_ptr<GameRuntime> runtime_;
    std::unique_ptr<fw::HeadlessWindow> window_;  // after the runtime: gone first
    std::int64_t clock_ = kNoon;
};

TEST_F(LevelRuntime, StarsForATargetOfFourTaps) {
    WorldUpdater& level = open();
    level.minClicks = 4;
    // Up to the target the level gives three stars, then one fewer per extra tap, stopping at
    // zero: 6 taps are two over, so 3 - 2 = 1, and 12 taps still give 0 and not -5.
    const std::vector<std::pair<int, int>> table = {{0, 3}, {3, 3}, {4, 3}, {5, 2}, {6, 1}, {7, 0}, {12, 0}};
    for (auto [taps, stars] : table) EXPECT_EQ(level.starsFor(taps), stars) << taps << " taps";
}

TEST_F(LevelRuntime, ASignedInPlayersTenthStartGrantsPlayTen) {
    open();
    signIn();
    // Eight stored tries put the first start at nine, one short of the achievement, and the second
    // at ten, so both sides of the threshold are seen.
    PlayerPrefsCustom::SetInt("total_tries", 8);
    Logros::reset();
    start();
    EXPECT_EQ(PlayerPrefsCustom::GetInt("total_tries", 0), 9);
    EXPECT_TRUE(Logros::granted.empty());
    // A started level does not start again, so the second try needs the scene loaded anew; the
    // stored count survives the load.
    open();
    start();
    EXPECT_EQ(PlayerPrefsCustom::GetInt("total_tries", 0), 10);
    EXPECT_EQ(Logros::granted, std::vector<std::string>{"play_10"});
}

TEST_F(LevelRuntime, TheFinishCheckAndItsLossReasons) {
    WorldUpdater& level = open();
    start();
    ASSERT_EQ(WorldUpdater::state, 1);
    TrainMovement& red = *locomotives().at(0);
    // Running, nothing home yet.
    EXPECT_EQ(level.checkFinal(), 0);
    // Home with no targets: won.
    red.finalizado = red.finalizado_ok = true;
    EXPECT_EQ(level.checkFinal(), 2);
    // Gold exactly at the target counts as met; a hair under does not.
    level.targetMoney = 30;
    WorldUpdater::gold_earned = 30;
    EXPECT_EQ(level.checkFinal(), 2);
    WorldUpdater::gold_earned = 29.5f;
    EXPECT_EQ(level.checkFinal(), 1);
    EXPECT_EQ(WorldUpdater::error_cause, "NOT_ENOUGH_MONEY");
    level.targetMoney = 0;
    // A passenger target met only after the last train arrived: lost for the missing passengers.
    WorldUpdater::error_cause.clear();
    level.targetPassengers = {0, 3, 0, 0};
    WorldUpdater::passengers_earned = {0, 2, 0, 0};
    EXPECT_EQ(level.checkFinal(), 1);
    EXPECT_EQ(WorldUpdater::error_cause, "MISSING_PASSENGERS");
    // While the target is unmet a crash reads as the crash that lost the level.
    red.finalizado = red.finalizado_ok = false;
    WorldUpdater::error_cause.clear();
    WorldUpdater::setErrorCause("CRASHED_TRAINS");
    red.descarrilado = 1;
    red.tiempo_descarrilado = 3.0f;
    EXPECT_EQ(level.checkFinal(), 1);
    EXPECT_EQ(WorldUpdater::error_cause, "CRASHED_TRAINS");
    // A derailment fails only three seconds after it happened.
    red.tiempo_descarrilado = 2.9f;
    level.targetPassengers = {0, 0, 0, 0};
    EXPECT_EQ(level.checkFinal(), 0);

    // Every locomotive home while a wagon's wreck settles (a car ran into it): no win; the wreck
    // loses the level when its three seconds are up.
    red.descarrilado = 0;
    red.finalizado = red.finalizado_ok = true;
    WorldUpdater::error_cause.clear();
    TrainMovement* wagon = nullptr;
    for (TrainMovement* t : engine().findObjectsOfType<TrainMovement>())
        if (t->is_wagon) wagon = t;
    ASSERT_NE(wagon, nullptr) << "level_demo1's train has a wagon";
    EXPECT_EQ(level.checkFinal(), 2);
    wagon->descarrilar();
    wagon->tiempo_descarrilado = 2.9f;
    EXPECT_EQ(level.checkFinal(), 0);
    wagon->tiempo_descarrilado = 3.0f;
    EXPECT_EQ(level.checkFinal(), 1);
    EXPECT_EQ(WorldUpdater::error_cause, "CRASHED_TRAINS");
}

TEST_F(LevelRuntime, ABestOfOneStarThenTwoThenTwoAgain) {
    LevelSelection::currentWorld = 1;
    LevelSelection::currentLevel = 5;
    const std::string key = "LevelComplete_1_5";
    // The stored value is the stars plus one, which leaves 0 for a level not yet completed. With a
    // target of one tap, 3 taps earn 1 star and store 2, and 2 taps earn 2 stars and store 3. The
    // third round repeats the two stars, so nothing improves and no star total is sent.
    for (const auto& [taps, storedBefore, storedAfter, totalSent] :
         std::vector<std::tuple<int, int, int, bool>>{{3, 0, 2, true}, {2, 2, 3, true}, {2, 3, 3, false}}) {
        SCOPED_TRACE("taps " + std::to_string(taps) + " over a stored " + std::to_string(storedBefore));
        WorldUpdater& level = open();
        // The service is added just when none is registered, so the later rounds do not end up
        // with a second one.
        if (!GameServicesBase::GetInstance()) signIn();
        // The list is static and still holds the scores of the round before.
        RecordingServices::scores.clear();
        EXPECT_EQ(PlayerPrefsCustom::GetInt(key, 0), storedBefore);
        level.minClicks = 1;
        // Set after open(), because the level's set-up resets the shared counters to zero.
        WorldUpdater::num_clicks_final = taps;
        level.recordWin();
        EXPECT_EQ(PlayerPrefsCustom::GetInt(key, 0), storedAfter);
        std::vector<std::pair<int, std::string>> expected;
        // This is the only level with progress, so the star total is its own best: 2 - 1 = 1 in
        // the first round and 3 - 1 = 2 in the second. The total is expected before the level
        // score, and the comparison below checks that order.
        if (totalSent) expected.emplace_back(storedAfter - 1, GameServicesTrain::LEADERBOARD_ID_FERROWICK);
        // World 1, level 5 is sent as 105 whether or not the result improved.
        expected.emplace_back(105, GameServicesTrain::LEADERBOARD_ID_FERROWICK_LEVELS);
        EXPECT_EQ(RecordingServices::scores, expected);
        // Once per level.
        level.recordWin();
        EXPECT_EQ(RecordingServices::scores.size(), expected.size());
    }
}

TEST_F(LevelRuntime, WinningAWorldsLastLevelGrantsItsAchievement) {
    const std::vector<std::pair<int, std::string>> byWorld = {
        {0, "unlock_farwest1"}, {1, "unlock_modern1"}, {2, "unlock_industrial2"},
        {4, "unlock_farwest2"}, {5, "unlock_modern2"}, {6, "win_all"}};
    for (const auto& [world, achievement] : byWorld) {
        WorldUpdater& level = open();
        Logros::reset();
        LevelSelection::currentWorld = world;
        // One level short of the world's end first, to show that winning it grants nothing.
        LevelSelection::currentLevel = LevelSelection::LevelCount[static_cast<std::size_t>(world)] - 1;
        level.recordWin();
        EXPECT_TRUE(Logros::granted.empty()) << "not the last level of world " << world;
        // A loaded level records its win once, so a second win needs a new load; calling
        // recordWin() again on the first object would do nothing.
        WorldUpdater& last = open();
        LevelSelection::currentLevel = LevelSelection::LevelCount[static_cast<std::size_t>(world)];
        last.recordWin();
        EXPECT_EQ(Logros::granted, std::vector<std::string>{achievement}) << "world " << world;
    }
    // World 3 shares world 2's, granted once per installation.
    WorldUpdater& level = open();
    // The reset empties the list of granted achievements but leaves the stored preference. World
    // 2's win in the loop wrote that preference, which is why world 3 grants nothing here.
    Logros::reset();
    LevelSelection::currentWorld = 3;
    LevelSelection::currentLevel = LevelSelection::LevelCount[3];
    level.recordWin();
    EXPECT_TRUE(Logros::granted.empty());
    EXPECT_TRUE(engine().preferences()->hasKey("logro_unlock_industrial2"));
}

TEST_F(LevelRuntime, TheWinPanelsButtonsRestartTheLevelOrOpenTheMenu) {
    for (const auto& [button, scene] :
         std::vector<std::pair<int, std::string>>{{0, "level_demo1"}, {1, "intro_level"}}) {
        WorldUpdater& level = open();
        start();
        locomotives().at(0)->finalizado = locomotives().at(0)->finalizado_ok = true;
        frames(2);
        ASSERT_EQ(level.end, 2);
        frames(30);  // the panel comes a second after the win
        const fw::Vec2 at = (button == 0 ? level.rect_button_restart : level.rect_button_levels).center();
        const std::size_t before = engine().sceneLoadRequests().size();
        engine().input().pointerPressed(at);
        frame();
        engine().input().pointerReleased(at);
        frame();
        ASSERT_EQ(engine().sceneLoadRequests().size(), before + 1);
        EXPECT_EQ(engine().sceneLoadRequests().back(), scene);
    }
}

TEST_F(LevelRuntime, ASkipSpendsASkipOnlyOnALevelNotYetComplete) {
    LevelSelection::currentWorld = 0;
    LevelSelection::currentLevel = 2;
    WorldUpdater& fresh = open();
    EXPECT_EQ(fresh.skips_left, 3);
    fresh.skipLevel();
    // A skipped level is stored as 1, which is complete with zero stars: enough to count as done,
    // and lower than the 2 that a one-star win stores.
    EXPECT_EQ(PlayerPrefsCustom::GetInt("LevelComplete_0_2", 0), 1);
    EXPECT_EQ(PlayerPrefsCustom::GetInt("NumberSkipsLeft", 3), 2);
    frame();

    LevelSelection::currentLevel = 2;  // the same level again, now complete
    WorldUpdater& again = open();
    EXPECT_EQ(again.skips_left, 2);
    again.skipLevel();
    // The level was already complete, so both the two skips left and the stored result stay as
    // they were.
    EXPECT_EQ(PlayerPrefsCustom::GetInt("NumberSkipsLeft", 3), 2);
    EXPECT_EQ(PlayerPrefsCustom::GetInt("LevelComplete_0_2", 0), 1);
}

TEST_F(LevelRuntime, TheBackKeyLeavesBeforeTheStartPausesWhileRunningAndLeavesWhilePaused) {
    open();
    pressKey("escape");
    // Stops the test here if nothing was requested, since back() on an empty list is undefined.
    ASSERT_FALSE(engine().sceneLoadRequests().empty());
    EXPECT_EQ(engine().sceneLoadRequests().back(), "intro_level");
    // Loads made by open() are not among the requests, so this count still holds after the next
    // open() and shows that the first back key in a running level asks for no scene.
    const std::size_t loads = engine().sceneLoadRequests().size();

    open();
    start();
    ASSERT_EQ(WorldUpdater::state, 1);
    pressKey("escape");
    EXPECT_EQ(WorldUpdater::state, 2);
    EXPECT_EQ(engine().time().timeScale(), 0);
    EXPECT_EQ(engine().sceneLoadRequests().size(), loads);
    pressKey("escape");
    EXPECT_EQ(engine().sceneLoadRequests().size(), loads + 1);
    EXPECT_EQ(engine().sceneLoadRequests().back(), "intro_level");
}

TEST_F(LevelRuntime, TriesRefillThirtyMinutesAfterTheLastStart) {
    open();
    start();  // at noon: one try used, the time stored
    // The count starts from 99999, and the start takes one.
    EXPECT_EQ(PlayerPrefsCustom::GetInt("intents_left_level_demo1", 0), 99998);
    EXPECT_EQ(PlayerPrefsCustom::GetString("intentsLeftLastTime_level_demo1"), "2026-03-01 12:00:00");
    // Replaced by a low number, so that a refill to 8 can be told from a count left alone.
    PlayerPrefsCustom::SetInt("intents_left_level_demo1", 5);

    // 29 minutes 59 seconds later: nothing refills.
    WorldUpdater& soon = open("level_demo1", kNoon + 1799);
    EXPECT_EQ(PlayerPrefsCustom::GetInt("intents_left_level_demo1", 0), 5);
    // The tries in play do not follow the stored 5; the level offers 99999 either way.
    EXPECT_EQ(soon.intents_left, 99999);
    // Thirty minutes: back to 8, the time forgotten; still more tries in play than anyone uses.
    WorldUpdater& later = open("level_demo1", kNoon + 1800);
    EXPECT_EQ(PlayerPrefsCustom::GetInt("intents_left_level_demo1", 0), 8);
    // The default comes back, which shows that the stored time was removed and not merely emptied.
    EXPECT_EQ(PlayerPrefsCustom::GetString("intentsLeftLastTime_level_demo1", "none"), "none");
    EXPECT_EQ(later.intents_left, 99999);
    EXPECT_EQ(later.intents_left_last_time, "2026-03-01 12:30:00");
    // Times of one-digit hours are written without a leading zero, and read back.
    EXPECT_EQ(WorldUpdater::formatTriesTime(20513LL * 86400 + 9 * 3600 + 5), "2026-03-01 9:00:05");
    // Reading has to accept what writing produces, one-digit hour included, or a stored time from
    // before ten o'clock would be lost. Text that is no time gives an empty optional instead of a
    // made-up moment.
    EXPECT_EQ(WorldUpdater::parseTriesTime("2026-03-01 9:00:05"), 20513LL * 86400 + 9 * 3600 + 5);
    EXPECT_EQ(WorldUpdater::parseTriesTime("yesterday"), std::nullopt);
}

TEST_F(LevelRuntime, TheLastLevelOfAWorldLeadsToItsClosingStoryUpToWorldThree) {
    WorldUpdater& level = open();
    LevelSelection::currentWorld = 3;
    LevelSelection::currentLevel = LevelSelection::LevelCount[3];
    level.GoToNextLevel();
    EXPECT_EQ(engine().sceneLoadRequests().back(), "future_level_final");
    // World 4's last level goes through the menu's next-level step, which opens the menu. That step
    // counts from the level the menu chose, as a level started from the menu has it.
    LevelSelection::currentWorld = MainMenu::currentWorld = 4;
    LevelSelection::currentLevel = MainMenu::currentLevel = LevelSelection::LevelCount[4];
    level.GoToNextLevel();
    EXPECT_EQ(engine().sceneLoadRequests().back(), "intro_level");
    // The fixture does not reset the menu's statics, so the test clears what it set.
    MainMenu::reset();
}

TEST_F(LevelRuntime, TheHudCountersAreLaidOutFromTheRightEdge) {
    const float W = 1280;
    WorldUpdater& level = open();
    start();
    // 20 frames are two thirds of a second, past the ready panel's half-second fade.
    frames(20);
    // Only the stars: their counter at 0.89 W, the icon just before it.
    auto stars = labels("3");
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_NEAR(stars[0].rect.x, 0.89f * W, 0.001f * W);
    auto starIcons = pictures("Buttons/star");
    ASSERT_EQ(starIcons.size(), 1u);
    EXPECT_NEAR(starIcons[0].rect.x, 0.845f * W, 0.5f);
    EXPECT_NEAR(starIcons[0].rect.width, 0.04f * W, 0.5f);

    // Gold, dynamite and two passenger colours: 0.85, 0.76, 0.65, 0.54 and the stars at 0.43.
    level.targetMoney = 40;
    level.has_tnt = true;
    WorldUpdater::num_tnt_restantes = 2;
    WorldUpdater::gold_earned = 12.5f;
    // Elements 1 and 3 have a target and get a counter with the picture of the same number; the
    // zeros get none and leave no gap, so the two counters stand side by side.
    level.targetPassengers = {0, 5, 0, 7};
    frame();
    // Positions run from right to left, a counter pushing the next one further left: gold at 0.85,
    // then 0.09 less for the dynamite, then 0.11 less at a time down to the stars at 0.43.
    const std::vector<std::pair<std::string, float>> expected = {
        {"12.5/40", 0.85f}, {"2", 0.76f}, {"0/5", 0.65f}, {"0/7", 0.54f}, {"3", 0.43f}};
    for (const auto& [text, x] : expected) {
        auto found = labels(text);
        // Ends the test before found[0] is read if the label is missing.
        ASSERT_EQ(found.size(), 1u) << text;
        EXPECT_NEAR(found[0].rect.x, x * W, 0.001f * W) << text;
        EXPECT_EQ(found[0].alignment, fw::TextAnchor::UpperLeft) << text;
    }
    ASSERT_EQ(pictures("Buttons/gold").size(), 1u);
    EXPECT_NEAR(pictures("Buttons/gold")[0].rect.x, 0.795f * W, 0.5f);
    EXPECT_NEAR(pictures("Buttons/bomb")[0].rect.x, (0.76f - 0.065f) * W, 0.5f);
    EXPECT_NEAR(pictures("Textures/passenger1")[0].rect.x, (0.65f - 0.04f) * W, 0.5f);
    EXPECT_NEAR(pictures("Textures/passenger3")[0].rect.x, (0.54f - 0.04f) * W, 0.5f);
    // The star counter never shows more than 3 nor less than 0.
    WorldUpdater::num_clicks = 9;
    frame();
    EXPECT_EQ(labels("0").size(), 1u);
}

TEST_F(LevelRuntime, ATwoStarWinGrowsStarZeroThenStarOneAndLeavesTheThirdEmpty) {
    const float W = 1280, H = 720, c = 0.07f * W;
    WorldUpdater& level = open();
    start();
    level.minClicks = 1;
    WorldUpdater::num_clicks = 2;
    TrainMovement& red = *locomotives().at(0);
    red.finalizado = red.finalizado_ok = true;
    frame();  // the finish check finds the win
    ASSERT_EQ(level.end, 2);
    // Win-panel stars, not the HUD's: below 0.3 H.
    const auto winStars = [&] {
        std::vector<fw::GuiDrawItem> out;
        for (const fw::GuiDrawItem& item : pictures("Buttons/star"))
            if (item.rect.y > 0.3f * H) out.push_back(item);
        return out;
    };
    const auto expectStar = [&](const fw::GuiDrawItem& item, int i, float t) {
        const float p = std::min((t - 0.5f * i) * 2, 1.0f), d = c * (1 - p) * 0.5f;
        EXPECT_NEAR(item.rect.x, 1.5f * c * i + (W - 4 * c) * 0.5f + d, 0.5f);
        EXPECT_NEAR(item.rect.y, 0.33f * H + d, 0.5f);
        EXPECT_NEAR(item.rect.width, c * p, 0.5f);
    };
    // Each frame is 1/30 s; the win was stamped in the frame before. For a second the flag and the
    // fireworks have the screen: no panel, no stars, and the progress is stored already.
    frames(29);
    EXPECT_TRUE(winStars().empty());
    EXPECT_TRUE(labels("Level complete!").empty());
    EXPECT_TRUE(pictures("Buttons/next").empty());
    EXPECT_TRUE(level.finish_done);
    frames(8);  // t = 7/30 after the panel came
    auto drawn = winStars();
    ASSERT_EQ(drawn.size(), 1u);
    expectStar(drawn[0], 0, 7.0f / 30);
    frames(15);  // t = 22/30: star 0 full, star 1 growing
    drawn = winStars();
    ASSERT_EQ(drawn.size(), 2u);
    expectStar(drawn[0], 0, 22.0f / 30);
    expectStar(drawn[1], 1, 22.0f / 30);
    frames(30);  // t > 1.5: two full stars and no third
    drawn = winStars();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[1].rect.width, c, 0.5f);
    EXPECT_FALSE(labels("Level complete!").empty());
}

// Remembers the analytics calls.
class RecordingTracker : public Tracker::PlatformTracker {
public:
    std::vector<std::string> pages;
    void call(const std::string& method, const std::vector<Tracker::Argument>& arguments) override {
        // Other analytics calls are ignored. A page view without a first argument, or with one
        // that is not a string, throws and fails the test.
        if (method == "trackPageView") pages.push_back(std::get<std::string>(arguments.at(0)));
    }
};

TEST_F(LevelRuntime, TheSetUpResetsTheLevelStopsTimeAndReportsThePageView) {
    // Shared with the Tracker, so the test can still read the recorded pages after handing it
    // over.
    auto tracker = std::make_shared<RecordingTracker>();
    Tracker::reset();
    // Installed before open(), since the page view is sent during the level's set-up.
    Tracker::inicializar(tracker);
    // Left over from another level.
    WorldUpdater::num_clicks = 7;
    WorldUpdater::error_cause = "CRASHED_TRAINS";
    WorldUpdater::finished = true;
    WorldUpdater::state = 2;
    WorldUpdater& level = open();
    EXPECT_EQ(WorldUpdater::num_clicks, 0);
    EXPECT_EQ(WorldUpdater::error_cause, "");
    EXPECT_FALSE(WorldUpdater::finished);
    EXPECT_EQ(WorldUpdater::state, 0);
    EXPECT_EQ(engine().time().timeScale(), 0);
    EXPECT_EQ(engine().time().targetFrameRate(), 30);
    EXPECT_EQ(level.respawns.size(), 2u);  // the locomotive and its wagon
    EXPECT_EQ(tracker->pages, std::vector<std::string>{"level_demo1_30"});
    // 16:9 gets 14 degrees.
    EXPECT_FLOAT_EQ(level.getComponent<fw::Camera>()->fieldOfView, 14);
    // Takes the recorder out again, so that later tests do not report to it.
    Tracker::reset();
}

TEST_F(LevelRuntime, AFourToThreeScreenWidensTheViewAndMutedSoundStaysMuted) {
    // The size has to be set before the first open(), which creates the window with it.
    width_ = 1024;
    height_ = 768;
    WorldUpdater& first = open();
    // 14 + 4 a with a = (4/3 - 1.7777) x -2.25, a hair under 1: about 18.
    EXPECT_NEAR(first.getComponent<fw::Camera>()->fieldOfView, 14 + 4 * ((4.0 / 3 - 1.7777) * -2.25), 1e-4);
    EXPECT_TRUE(SoundManager::getSoundEnabled(engine()));
    // A stored 2 means muted. The values are written after the first level showed sound on, and
    // the second set-up must take them over and not switch the sound back on.
    engine().preferences()->setInt("FX_MUTE", 2);
    engine().preferences()->setInt("MUSIC_MUTE", 2);
    open();
    EXPECT_FALSE(SoundManager::getSoundEnabled(engine()));
    EXPECT_FALSE(SoundManager::getMusicEnabled(engine()));
}

TEST_F(LevelRuntime, ThePauseAndPlayButtonsAsAPlayerPressesThem) {
    WorldUpdater& level = open();
    start();
    // The pause button appears only once the ready panel has faded, half a second after the start.
    frames(20);
    const auto click = [&](fw::Vec2 at) {
        engine().input().pointerPressed(at);
        frame();
        engine().input().pointerReleased(at);
        frame();
    };
    click(level.rect_button_pause.center());
    EXPECT_EQ(WorldUpdater::state, 2);
    EXPECT_EQ(engine().time().timeScale(), 0);
    // Gives the pause panel a frame of its own before its play button's rectangle is used.
    frame();
    click(level.rect_button_next.center());  // the play button of the pause panel
    EXPECT_EQ(WorldUpdater::state, 1);
    EXPECT_EQ(engine().time().timeScale(), 1);
    EXPECT_EQ(WorldUpdater::num_clicks, 0) << "no piece under either button";
}

TEST_F(LevelRuntime, TheHintBoxHoldsTheStartUntilItsButtonIsPressed) {
    WorldUpdater& level = open();
    // Set after the set-up, so the box is already up when the next frame looks for a starting tap.
    level.showing_hint = true;
    frame();
    EXPECT_EQ(labels(LocaleManager::getLiteral("ONLY_ONE_TRY_LEFT")).size(), 1u);
    EXPECT_TRUE(pictures("Textures/ready_bg").empty());
    const fw::Vec2 button = level.rect_next.center();
    engine().input().pointerPressed(button);
    // Press and release are checked separately: the press must not fall through to the level
    // beneath, and the box closes once the release has been handled.
    frame();
    EXPECT_EQ(WorldUpdater::state, 0) << "a press on the hint box does not start the level";
    engine().input().pointerReleased(button);
    frame();
    EXPECT_FALSE(level.showing_hint);
    start();
    EXPECT_EQ(WorldUpdater::state, 1);
}

TEST_F(LevelRuntime, SpaceFreezesWithoutThePanelAndASuspendPauses) {
    open();
    start();
    pressKey("space");
    EXPECT_EQ(engine().time().timeScale(), 0);
    EXPECT_EQ(WorldUpdater::state, 1);
    // No panel and no resume button; only the sign of the freeze, in the top band.
    EXPECT_TRUE(pictures("Textures/pause_bg").empty());
    EXPECT_TRUE(pictures("Buttons/play").empty());
    for (const fw::GuiDrawItem& sign : labels("Paused"))
        EXPECT_LE(sign.rect.y + sign.rect.height, 0.13f * 720);
    EXPECT_FALSE(labels("Paused").empty());
    pressKey("space");
    EXPECT_TRUE(labels("Paused").empty());
    EXPECT_EQ(engine().time().timeScale(), 1);
    engine().setApplicationPaused(true);
    EXPECT_EQ(WorldUpdater::state, 2);
    frame();
    EXPECT_EQ(labels("Paused").size(), 1u);
    EXPECT_EQ(pictures("Buttons/play").size(), 1u);
}

TEST_F(LevelRuntime, TheReadyPanelFadesOutInHalfASecondAndThePauseButtonComesAfter) {
    const float W = 1280;
    open();
    frame();
    auto ready = pictures("Textures/ready_bg");
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_FLOAT_EQ(ready[0].imageColor.a, 0.55f);
    // The panel keeps its picture's shape, shrunk from half the width so that what shows of it ends
    // in the band at the top that the level camera keeps clear of the board.
    EXPECT_LT(ready[0].rect.width, 0.5f * W);
    EXPECT_NEAR(ready[0].rect.y + ready[0].rect.height, WorldUpdater::READY_PANEL_BOTTOM * 720, 0.5f);
    ASSERT_NE(ready[0].picture, nullptr);
    EXPECT_NEAR(ready[0].rect.height / ready[0].rect.width,
                static_cast<float>(ready[0].picture->height()) / ready[0].picture->width(), 1e-3);
    EXPECT_EQ(labels("level_demo1").size(), 1u) << "a level opened on its own shows its own name";
    start();  // the press frame starts the level, the release frame is 1/30 s in
    ready = pictures("Textures/ready_bg");
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_NEAR(ready[0].imageColor.a, 0.55f * (1 - 2.0f / 30), 1e-3);
    EXPECT_TRUE(pictures("Buttons/pause").empty());
    frames(15);  // past half a second
    EXPECT_TRUE(pictures("Textures/ready_bg").empty());
    ASSERT_EQ(pictures("Buttons/pause").size(), 1u);
    EXPECT_NEAR(pictures("Buttons/pause")[0].rect.x, 0.03f * 720, 0.5f);
}

TEST_F(LevelRuntime, TheBottomTutorialBoxShowsOnlyWhileWaitingWithItsPictureAtTheLeft) {
    const float W = 1280, H = 720;
    WorldUpdater& level = open();
    level.tutorial = "Tap the switch";
    level.tutorial_image_tex = engine().textures()->load("postals/char_conductor");
    ASSERT_NE(level.tutorial_image_tex, nullptr);
    frame();
    ASSERT_EQ(pictures("Textures/tutorial_bg").size(), 1u);
    EXPECT_NEAR(pictures("Textures/tutorial_bg")[0].rect.y, 0.8f * H, 0.5f);
    const auto picture = pictures("postals/char_conductor");
    ASSERT_EQ(picture.size(), 1u);
    EXPECT_NEAR(picture[0].rect.x, 0.05f * W, 0.5f);
    // The box takes the bottom fifth of the screen, 144 pixels, and the picture is 1.2 times as
    // high, 172.8, so it stands out over the box.
    EXPECT_NEAR(picture[0].rect.height, 1.2f * 0.2f * H, 0.5f);
    const auto text = labels("Tap the switch");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].alignment, fw::TextAnchor::MiddleLeft);
    EXPECT_NEAR(text[0].rect.x, 0.2f * W, 0.001f * W);
    start();
    EXPECT_TRUE(pictures("Textures/tutorial_bg").empty());
    EXPECT_TRUE(labels("Tap the switch").empty());
}

TEST_F(LevelRuntime, ThePiecesTutorialBoxFadesInAndLastsFiveSeconds) {
    open();
    start();
    WorldUpdater::createTutorialText(engine(), "Mind the cows");
    frames(15);  // half a second
    auto box = pictures("Textures/tutorial_bg");
    ASSERT_EQ(box.size(), 1u);
    // Half the alpha after half a second means a fade-in of about one second. The tolerance leaves
    // room for one frame, which is worth 1/30 or 0.033.
    EXPECT_NEAR(box[0].imageColor.a, 0.5f, 0.04f);
    EXPECT_EQ(labels("Mind the cows").size(), 1u);
    // 165 frames in all, 5.5 s after the text was created.
    frames(150);  // past five seconds
    EXPECT_TRUE(pictures("Textures/tutorial_bg").empty());
    WorldUpdater::createTutorialText(engine(), "Again");
    // Removed before a frame has drawn it, so the text must not turn up in the next one.
    WorldUpdater::destroyTutorial();
    frame();
    EXPECT_TRUE(labels("Again").empty());
}

TEST_F(LevelRuntime, ALossWithoutACauseOrSkipsShowsNeitherReasonNorSkip) {
    WorldUpdater& level = open();
    start();
    level.skips_left = 0;
    TrainMovement& red = *locomotives().at(0);
    // Arrived but not home, which the finish check takes as a loss. Setting the flag by hand
    // bypasses whatever would report a reason, so error_cause stays empty.
    red.finalizado = true;  // at a station of another colour, reported by nobody
    frame();
    ASSERT_EQ(level.end, 1);
    // The frame before found the loss; this one draws the panel.
    frame();
    EXPECT_EQ(labels("Try again!").size(), 1u);
    EXPECT_TRUE(pictures("Buttons/skip").empty());
    EXPECT_EQ(pictures("Buttons/backlevels").size(), 1u);
    EXPECT_EQ(pictures("Buttons/reload").size(), 1u);
    // With a cause and a skip left: both.
    WorldUpdater::error_cause = "WRONG_DESTINATION";
    level.skips_left = 2;
    frame();
    EXPECT_EQ(pictures("Buttons/skip").size(), 1u);
    std::size_t lines = 0;
    for (const fw::GuiDrawItem& item : runtime_->gui().drawList().items)
        lines += item.kind == fw::GuiItemKind::Label && item.alignment == fw::TextAnchor::UpperCenter;
    EXPECT_EQ(lines, 6u) << "the reason, outlined";
}

TEST_F(LevelRuntime, ACrashBeforeThePassengersBoardedNamesTheCrash) {
    // level_station's train wrecked on its way to the station (as a car's blow does it), with both
    // passengers still waiting: the lose panel names the crash.
    WorldUpdater& level = open("level_station");
    frames(14);
    hold(0.3);
    frames(30);
    TrainMovement& red = *locomotives().at(0);
    ASSERT_EQ(WorldUpdater::passengers_earned[0], 0);
    red.descarrilar();
    runUntil([] { return WorldUpdater::finished; });
    ASSERT_EQ(level.end, 1);
    frame();
    EXPECT_EQ(WorldUpdater::error_cause, "CRASHED_TRAINS");
    EXPECT_EQ(labels(LocaleManager::getLiteral("CRASHED_TRAINS")).size(), 1u);
    EXPECT_TRUE(labels(LocaleManager::getLiteral("MISSING_PASSENGERS")).empty());
}

TEST_F(LevelRuntime, ALossAfterThePassengersBoardedNamesWhatLostIt) {
    // level_station with its red ends painted blue: the winning script's run boards both passengers
    // and then ends at a blue end.
    WorldUpdater& level = open("level_station");
    for (const char* end : {"rail_6", "rail_7"}) engine().find(end)->getComponent<Railway_1x1>()->color = 2;
    frames(14);  // 0.5 s
    hold(0.3);
    runUntil([] { return WorldUpdater::passengers_earned[0] == 2; });
    ASSERT_EQ(WorldUpdater::passengers_earned[0], 2);
    tap("station");
    runUntil([] { return WorldUpdater::finished; });
    ASSERT_EQ(level.end, 1);
    frame();
    EXPECT_EQ(WorldUpdater::error_cause, "WRONG_DESTINATION");
    EXPECT_EQ(labels("2/2").size(), 1u) << "the HUD: both passengers aboard";
    EXPECT_EQ(labels(LocaleManager::getLiteral("WRONG_DESTINATION")).size(), 1u);
    EXPECT_TRUE(labels(LocaleManager::getLiteral("MISSING_PASSENGERS")).empty());
    EXPECT_EQ(labels("0").size(), 1u) << "no stars on a lost level";
}

TEST_F(LevelRuntime, ABankFrozenOrPausedWhilePayingIsNotEmpty) {
    for (const std::string key : {"space", "escape"}) {
        SCOPED_TRACE(key);
        WorldUpdater& level = open("level_bank");
        const std::string empty = LocaleManager::getLiteral("TUTORIAL_CASAS");
        Bank* bank = engine().findObjectOfType<Bank>();
        ASSERT_NE(bank, nullptr);
        hold(0.3);
        runUntil([&] { return bank->moneyEarned >= 60; });
        ASSERT_LT(bank->moneyEarned, bank->moneyLimit);
        pressKey(key);  // a freeze, or the pause panel
        ASSERT_EQ(engine().time().timeScale(), 0);
        frames(10);
        EXPECT_FALSE(WorldUpdater::tutorial_on);
        EXPECT_TRUE(labels(empty).empty());
        EXPECT_TRUE(bank->coins->activeSelf()) << "the coins wait with the gold";
        if (key == "space") {
            pressKey("space");
        } else {  // the play button of the pause panel
            engine().input().pointerPressed(level.rect_button_next.center());
            frame();
            engine().input().pointerReleased(level.rect_button_next.center());
            frame();
        }
        ASSERT_EQ(engine().time().timeScale(), 1);
        runUntil([&] { return WorldUpdater::tutorial_on; });
        EXPECT_EQ(bank->moneyEarned, bank->moneyLimit) << "the box asks for the tap only once it is empty";
        frame();
        EXPECT_EQ(labels(empty).size(), 1u);
    }
}

TEST_F(LevelRuntime, TheWindowsSuspendPausesARunningLevel) {
    open();
    window_->suspend();
    frame();
    EXPECT_EQ(WorldUpdater::state, 0) << "before the start there is nothing to pause";
    window_->resume();
    frame();
    start();
    ASSERT_EQ(WorldUpdater::state, 1);
    window_->suspend();  // minimised, hidden or out of focus
    frame();
    EXPECT_EQ(WorldUpdater::state, 2);
    EXPECT_EQ(engine().time().timeScale(), 0);
    frame();
    EXPECT_EQ(labels("Paused").size(), 1u);
    window_->resume();
    frame();
    EXPECT_EQ(WorldUpdater::state, 2) << "back in focus, the pause panel waits for the player";
}

TEST_F(LevelRuntime, ALevelOutsideTheCatalogueStoresNothingAndSpendsNoSkip) {
    // level_demo1 opened on its own: no world and level chosen.
    WorldUpdater& level = open();
    EXPECT_FALSE(WorldUpdater::inCatalogue());
    start();
    TrainMovement& red = *locomotives().at(0);
    red.finalizado = red.finalizado_ok = true;
    frames(3);
    ASSERT_EQ(level.end, 2);
    EXPECT_TRUE(level.finish_done);
    EXPECT_FALSE(engine().preferences()->hasKey("LevelComplete_0_0"));

    WorldUpdater& lost = open();
    const int skips = PlayerPrefsCustom::GetInt("NumberSkipsLeft", 3);
    start();
    locomotives().at(0)->finalizado = true;
    frames(2);
    ASSERT_EQ(lost.end, 1);
    const std::size_t clicks = static_cast<std::size_t>(played("click"));
    engine().input().pointerPressed(lost.rect_button_next.center());  // the skip
    frame();
    engine().input().pointerReleased(lost.rect_button_next.center());
    frame();
    EXPECT_EQ(static_cast<std::size_t>(played("click")), clicks + 1) << "one click for one press";
    EXPECT_EQ(PlayerPrefsCustom::GetInt("NumberSkipsLeft", 3), skips);
    EXPECT_FALSE(engine().preferences()->hasKey("LevelComplete_0_0"));

    // The same scene chosen as world 0's level 3 is a catalogue level: its skip is spent.
    LevelSelection::currentLevel = 3;
    ASSERT_EQ(PlayerPrefsCustom::GetInt("LevelComplete_0_3", 0), 0);
    WorldUpdater& chosen = open();
    frame();
    EXPECT_EQ(labels(LocaleManager::getLiteral("NIVEL_NUMBER", "nivel", "3")).size(), 1u);
    start();
    locomotives().at(0)->finalizado = true;
    frames(2);
    ASSERT_EQ(chosen.end, 1);
    engine().input().pointerPressed(chosen.rect_button_next.center());
    frame();
    engine().input().pointerReleased(chosen.rect_button_next.center());
    frame();
    EXPECT_EQ(PlayerPrefsCustom::GetInt("NumberSkipsLeft", 3), skips - 1);
    EXPECT_EQ(PlayerPrefsCustom::GetInt("LevelComplete_0_3", 0), 1);
}

TEST_F(LevelRuntime, TheGoldCounterEndsInsideTheScreen) {
    const float W = 1280;
    WorldUpdater& level = open();
    start();
    for (const int target : {300, 1000, 25000}) {
        SCOPED_TRACE(target);
        level.targetMoney = target;
        WorldUpdater::gold_earned = static_cast<float>(target);
        frame();
        const auto found = labels(std::to_string(target) + "/" + std::to_string(target));
        ASSERT_EQ(found.size(), 1u);
        const fw::GuiDrawItem& item = found[0];
        ASSERT_NE(runtime_->text(), nullptr);
        // The text as the text engine lays it out in the label's style: one line, its ink from the
        // label's left edge at 0.85 W to a hair inside the screen's right edge.
        const fw::TextLayout& laid = runtime_->text()->layout(item.text, item.textStyle());
        EXPECT_EQ(laid.lineCount, 1);
        EXPECT_NEAR(item.rect.x, 0.85f * W, 0.001f * W);
        EXPECT_LE((item.textRect.x + laid.widestLine) * item.scale, W - 0.005f * W);
        EXPECT_LE(item.rect.x + item.rect.width, W);
    }
}

TEST_F(LevelRuntime, ALevelStartedFromTheMapGoesOnToTheLevelAfterIt) {
    // As the map's station 2 and the screen-based menu start a level: the catalogue's current level
    // only, the main menu's own choice left where it was.
    MainMenu::reset();
    LevelSelection::currentWorld = 0;
    LevelSelection::currentLevel = 2;
    WorldUpdater& level = open(LevelSelection::sceneName(0, 2));
    start();
    for (TrainMovement* t : locomotives()) t->finalizado = t->finalizado_ok = true;
    frames(2);
    ASSERT_EQ(level.end, 2);
    frames(30);  // the panel comes a second after the win
    const fw::Vec2 next = level.rect_button_next.center();
    engine().input().pointerPressed(next);
    frame();
    engine().input().pointerReleased(next);
    frame();
    ASSERT_FALSE(engine().sceneLoadRequests().empty());
    EXPECT_EQ(engine().sceneLoadRequests().back(), LevelSelection::sceneName(0, 3));
    EXPECT_EQ(LevelSelection::currentLevel, 3);
    MainMenu::reset();
}

TEST_F(LevelRuntime, MidWorldTheNextLevelOpensOnlyWithTheStarsItNeeds) {
    // Position 6 of a world needs 12 of the world's stars. Won from position 5 (three stars kept),
    // next goes straight on with 12 in the world, and with 11 to the menu's level grid (where
    // position 6 says how many it needs: MenuTest's grid of eleven stars).
    for (const int fourth : {0, 1}) {
        const int stars = 3 + 3 + 2 + fourth + 3;
        SCOPED_TRACE(std::to_string(stars) + " stars");
        MainMenu::reset();
        MainMenu::state = MainMenu::last_state = 4;  // as choosing it on the grid leaves the menu
        LevelSelection::currentWorld = 0;
        LevelSelection::currentLevel = 5;
        WorldUpdater& level = open(LevelSelection::sceneName(0, 5));
        const int stored[24] = {4, 4, 3, 1 + fourth, 4};  // stars + 1; the rest not complete
        for (int p = 1; p <= 24; ++p)
            PlayerPrefsCustom::SetInt("LevelComplete_0_" + std::to_string(p), stored[p - 1]);
        start();
        for (TrainMovement* t : locomotives()) t->finalizado = t->finalizado_ok = true;
        frames(2);
        ASSERT_EQ(level.end, 2);
        frames(30);  // the panel comes a second after the win
        ASSERT_EQ(PlayerPrefsCustom::GetInt("LevelComplete_0_5", 0), 4);
        const fw::Vec2 next = level.rect_button_next.center();
        engine().input().pointerPressed(next);
        frame();
        engine().input().pointerReleased(next);
        frame();
        ASSERT_FALSE(engine().sceneLoadRequests().empty());
        EXPECT_EQ(MainMenu::currentLevel, 6);
        if (stars >= 12) {
            EXPECT_EQ(engine().sceneLoadRequests().back(), LevelSelection::sceneName(0, 6));
        } else {
            EXPECT_EQ(engine().sceneLoadRequests().back(), "intro_level");
            EXPECT_EQ(MainMenu::state, 4) << "the menu opens on the level grid";
        }
    }
    for (int p = 1; p <= 24; ++p) PlayerPrefsCustom::DeleteKey("LevelComplete_0_" + std::to_string(p));
    MainMenu::reset();
}

TEST_F(LevelRuntime, TheTexturesMadeInCodeAreThereInEveryScene) {
    // A scene with no board and no pieces (nothing that would make them on its own).
    runtime_ = std::make_unique<GameRuntime>(RuntimeOptions{FERROWICK_ASSET_DIR, {}, dataDir_, 0});
    ASSERT_TRUE(engine().loadSceneNow("gui_demo"));
    frame();
    for (const char* name : {"train_df_burn", "Materials/semaforo_rojo", "Materials/speedup_0"}) {
        EXPECT_TRUE(engine().textures()->holds(name)) << name;
        EXPECT_NE(engine().textures()->load(name), nullptr) << name;
    }
    for (const fw::LogLine& line : engine().log().lines())
        EXPECT_EQ(line.text.find("Texture not Found"), std::string::npos) << line.text;
}

TEST_F(LevelRuntime, TheLevelCameraShakesForASecondOnAWreck) {
    open("level_lights");  // left alone, its two trains meet at the crossing
    fw::GameObject& camera = *engine().find("Main Camera");
    const fw::Vec3 rest = camera.position();
    hold(0.3);
    runUntil([&] {
        for (TrainMovement* t : engine().findObjectsOfType<TrainMovement>())
            if (t->descarrilado) return true;
        return false;
    });
    float farthest = 0;
    for (int i = 0; i < 25; ++i) {  // most of the second after the crash
        frame();
        farthest = std::max(farthest, glm::distance(camera.position(), rest));
    }
    EXPECT_GT(farthest, 0.1f) << "it shook";
    EXPECT_LE(farthest, 2 * std::sqrt(3.0f) + 1e-3f) << "by at most the amplitude 2 on each axis";
    frames(30);
    EXPECT_EQ(camera.position(), rest) << "and came back to rest";
}

TEST_F(LevelRuntime, TheStoredCountsOfLossesThreeStarWinsAndStarts) {
    // "fallos": one more for each lost level, once however long the lose panel stays.
    open();
    const int fallos = PlayerPrefsCustom::GetInt("fallos", 0);
    start();
    locomotives().at(0)->finalizado = true;  // at a wrong end
    frames(30);
    EXPECT_EQ(PlayerPrefsCustom::GetInt("fallos", 0), fallos + 1);
    open();
    start();
    locomotives().at(0)->finalizado = true;
    frames(3);
    EXPECT_EQ(PlayerPrefsCustom::GetInt("fallos", 0), fallos + 2);

    // "total_stars_tries": a recorded three-star win of a signed-in player, not a two-star one.
    LevelSelection::currentWorld = 0;
    LevelSelection::currentLevel = 1;
    const int threeStarWins = PlayerPrefsCustom::GetInt("total_stars_tries", 0);
    PlayerPrefsCustom::DeleteKey("LevelComplete_0_1");
    for (const auto& [taps, counted] : std::vector<std::pair<int, int>>{{2, 0}, {1, 1}}) {
        WorldUpdater& level = open();
        if (!GameServicesBase::GetInstance()) signIn();
        start();
        WorldUpdater::num_clicks = taps;  // minClicks 1: one tap for three stars, two for two
        TrainMovement& red = *locomotives().at(0);
        red.finalizado = red.finalizado_ok = true;
        frames(3);
        ASSERT_EQ(level.end, 2);
        EXPECT_EQ(PlayerPrefsCustom::GetInt("total_stars_tries", 0), threeStarWins + counted)
            << taps << " taps";
    }

    // The hundredth start of a signed-in player grants play_100 (with play_10 again).
    PlayerPrefsCustom::SetInt("total_tries", 99);
    Logros::reset();
    open();
    start();
    EXPECT_EQ(PlayerPrefsCustom::GetInt("total_tries", 0), 100);
    EXPECT_NE(std::find(Logros::granted.begin(), Logros::granted.end(), "play_100"), Logros::granted.end());
}

TEST_F(LevelRuntime, TheSkipGoesOnAndTheBackKeyLeavesAFinishedLevel) {
    LevelSelection::currentWorld = 0;
    LevelSelection::currentLevel = 1;
    WorldUpdater& level = open(LevelSelection::sceneName(0, 1));
    start();
    locomotives().at(0)->finalizado = true;
    frames(2);
    ASSERT_EQ(level.end, 1);
    engine().input().pointerPressed(level.rect_button_next.center());
    frame();
    engine().input().pointerReleased(level.rect_button_next.center());
    frame();
    ASSERT_FALSE(engine().sceneLoadRequests().empty());
    EXPECT_EQ(engine().sceneLoadRequests().back(), LevelSelection::sceneName(0, 2)) << "on to level 2";

    for (const int result : {1, 2}) {
        SCOPED_TRACE(result);
        WorldUpdater& finished = open();
        start();
        TrainMovement& red = *locomotives().at(0);
        red.finalizado = true;
        red.finalizado_ok = result == 2;
        frames(2);
        ASSERT_EQ(finished.end, result);
        const std::size_t loads = engine().sceneLoadRequests().size();
        pressKey("escape");
        ASSERT_EQ(engine().sceneLoadRequests().size(), loads + 1);
        EXPECT_EQ(engine().sceneLoadRequests().back(), "intro_level") << "not a pause";
        EXPECT_NE(WorldUpdater::state, 2);
    }
}

TEST_F(LevelRuntime, TheLossReasonsPlaceAndTextAndAColourlessTrainAtAWrongEnd) {
    const float W = 1280;
    WorldUpdater& level = open();
    start();
    // A colourless locomotive does not hold the level open, but one at an end it does not match
    // loses it.
    TrainMovement& red = *locomotives().at(0);
    red.color = 0;
    EXPECT_EQ(level.checkFinal(), 2) << "nothing coloured left to wait for";
    red.finalizado = true;
    WorldUpdater::setErrorCause("WRONG_DESTINATION");
    frames(2);
    ASSERT_EQ(level.end, 1);
    const auto reason = labels(LocaleManager::getLiteral("WRONG_DESTINATION"));
    ASSERT_EQ(reason.size(), 1u);
    // Upper-centre in (0.35 W, y + 0.25 h, 0.3 W) of the panel's rectangle, size 20, reaching down
    // to 0.01 H above the top of the skip button (skips are left) rather than 0.5 h, over it.
    const float H = 720;
    const fw::Rect& bg = level.rect_bg;
    ASSERT_GT(level.skips_left, 0);
    ASSERT_LT(level.rect_button_next.y, bg.y + 0.75f * bg.height);
    EXPECT_EQ(reason[0].alignment, fw::TextAnchor::UpperCenter);
    EXPECT_NEAR(reason[0].rect.x, 0.35f * W, 0.002f * W);
    EXPECT_NEAR(reason[0].rect.y, bg.y + 0.25f * bg.height, 0.002f * W);
    EXPECT_NEAR(reason[0].rect.width, 0.3f * W, 0.003f * W);
    // The skip button as drawn: on the lose panel it rises where the panel is short, to leave its
    // label room above the frame's foot.
    const auto skip = pictures("Buttons/skip");
    ASSERT_EQ(skip.size(), 1u);
    EXPECT_LE(skip[0].rect.y, level.rect_button_next.y);
    EXPECT_NEAR(reason[0].rect.yMax(), skip[0].rect.y - 0.01f * H, 0.003f * W);
    // Size 20 on a 1280-wide screen: 20 / 80 of the font's own size, times 1280 / 800.
    EXPECT_NEAR(reason[0].fontSize * reason[0].scale, 80 * 20.0f / 80 * 1280 / 800, 0.01f);
}

TEST_F(LevelRuntime, TheCameraPlaysAtThreeTenthsAndWintextIsHidden) {
    open();
    auto* source = engine().find("Main Camera")->getComponent<fw::AudioSourceComponent>();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->volume, 0.3f);
    engine().preferences()->setInt("MUSIC_MUTE", 2);
    open();
    EXPECT_FLOAT_EQ(engine().find("Main Camera")->getComponent<fw::AudioSourceComponent>()->volume, 0);
    engine().preferences()->setInt("MUSIC_MUTE", 0);

    ASSERT_TRUE(engine().loadSceneNow("level_demo1"));
    fw::GameObject& wintext = engine().createObject("wintext");
    frame();
    EXPECT_FALSE(wintext.activeSelf());
}

TEST_F(LevelRuntime, TheReadyTextPulsesWithThePeriodOfCosSixT) {
    open();
    const std::string ready = LocaleManager::getLiteral("READY");
    for (int i = 0; i < 12; ++i) {
        frame();
        const float t = static_cast<float>(engine().time().realtimeSinceStartup());
        const auto found = labels(ready);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NEAR(found[0].color.a, (std::cos(6 * t) + 1) * 0.5f, 1e-3f) << "at " << t;
    }
}

TEST_F(LevelRuntime, ALevelCrossingsBellRingsOnceAsTheLocomotivePasses) {
    // World 2, position 2, played by its stored solution: the tap on the barrier at 1.2 s also starts
    // the level. The tap's own click is a screen sound; the bell is a sound placed at the crossing.
    open("level_modern_02");
    frames(36);
    tap("barrier");
    const fw::Vec3 crossing = engine().find("barrier")->position();
    TrainMovement& red = *locomotives().at(0);
    const auto bells = [this] {
        std::vector<fw::SoundStart> found;
        for (const fw::SoundStart& s : runtime_->audio().soundsStarted())
            if (s.clip == "click_barrier" && s.spatial) found.push_back(s);
        return found;
    };
    ASSERT_TRUE(bells().empty()) << "nothing has come over the crossing yet";
    runUntil([&] { return !bells().empty() || WorldUpdater::finished; });
    ASSERT_EQ(bells().size(), 1u) << "rung by the train";
    EXPECT_EQ(bells()[0].owner.substr(bells()[0].owner.rfind('/') + 1), "bell");
    // The block is two cells (10 units) across: the locomotive is on it when the bell starts.
    const fw::Vec3 at = red.gameObject().position();
    EXPECT_LT(std::max(std::fabs(at.x - crossing.x), std::fabs(at.z - crossing.z)), 5 + 3.0f);
    runUntil([] { return WorldUpdater::finished; });
    ASSERT_EQ(WorldUpdater::finished, true);
    EXPECT_EQ(bells().size(), 1u) << "once for the one locomotive";
    EXPECT_EQ(played("click_barrier"), 2) << "the tap's click and the bell";
}

TEST_F(LevelRuntime, APortalsGateScrollsWithGameTimeAndStandsWhileItStands) {
    open("level_portals");
    std::vector<fw::MeshRenderer*> gates;
    for (const char* portal : {"portal_in", "portal_out"}) {
        fw::GameObject* gate = engine().find(portal)->findChild("gate");
        ASSERT_NE(gate, nullptr) << portal;
        gates.push_back(gate->getComponent<fw::MeshRenderer>());
    }
    // What the renderer draws: the gate's main texture, made in code and in the store, at its offset.
    const std::string name = gates[0]->material.texture("_MainTex");
    ASSERT_EQ(name, "Materials/portal_gate");
    ASSERT_TRUE(engine().textures()->holds(name));
    const UVAnimation* scroll = gates[0]->gameObject().getComponent<UVAnimation>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_GE(scroll->VSpeed, 0.2f) << "a band (a third of the texture) goes by in under two seconds";
    const auto offsetOf = [](const fw::MeshRenderer* gate) { return gate->material.textureOffset(); };
    const fw::Vec2 ready = offsetOf(gates[0]);
    frames(30);
    EXPECT_EQ(offsetOf(gates[0]), ready) << "before the start game time stands";
    hold(0.3);
    const double t0 = engine().time().time();
    const fw::Vec2 at0 = offsetOf(gates[0]);
    frames(45);
    const double ran = engine().time().time() - t0;
    ASSERT_NEAR(ran, 1.5, 1e-6);
    for (const fw::MeshRenderer* gate : gates) {
        EXPECT_EQ(offsetOf(gate).x, 0);
        EXPECT_NEAR(offsetOf(gate).y - at0.y, scroll->VSpeed * ran, 1e-4);
    }
    pressKey("space");  // frozen
    ASSERT_EQ(engine().time().timeScale(), 0);
    const fw::Vec2 frozen = offsetOf(gates[0]);
    frames(30);
    EXPECT_EQ(offsetOf(gates[0]), frozen) << "frozen with the game";
    // The bands tile: the texture's last row runs on into its first as any two rows next to each
    // other do, so the scroll shows no seam.
    const fw::Image& image = engine().textures()->load(name)->image();
    const auto rowGap = [&image](int a, int b) {
        int most = 0;
        for (int x = 0; x < image.width; ++x)
            most = std::max(most, std::abs(image.pixel(x, a)[0] - image.pixel(x, b)[0]));
        return most;
    };
    int inside = 0;
    for (int y = 0; y + 1 < image.height; ++y) inside = std::max(inside, rowGap(y, y + 1));
    EXPECT_LE(rowGap(image.height - 1, 0), inside);
    EXPECT_GT(inside, 0);
}

TEST_F(LevelRuntime, BrakeSparksShowSeveralPixelsAcrossFromTheFarthestLevelCamera) {
    // World 1, position 8 has the catalogue's farthest camera (about 620 units from the board). Its
    // trains, started and left alone, brake at their ends; on both screen shapes the first spray is
    // seen at least three pixels across. A spark is drawn as a soft puff whose middle 0.7 of the
    // width is at least three quarters opaque (1 - r^2 fading twice); that middle counts, at the
    // spark's distance from the camera (never nearer than its depth), at the camera's field of view,
    // or at the spray's floor in pixels (the window's picture of that floor: RenderedScene).
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        runtime_.reset();
        window_.reset();
        width_ = w, height_ = h;
        open("level_farwest_08");
        hold(0.3);
        const fw::GameObject& eye = *engine().find("Main Camera");
        const fw::Camera& camera = *eye.getComponent<fw::Camera>();
        std::vector<const fw::ParticleSystem*> sparks;
        for (const fw::ParticleSystem* p : engine().findObjectsOfType<fw::ParticleSystem>())
            if (p->gameObject().name() == "SparksParticles") sparks.push_back(p);
        ASSERT_EQ(sparks.size(), 2 * locomotives().size()) << "one spray for each side of a locomotive";
        const auto live = [&] {
            int n = 0;
            for (const fw::ParticleSystem* p : sparks) n += p->particleCount();
            return n;
        };
        runUntil([&] { return live() > 0; });
        ASSERT_GT(live(), 0) << "the train braked";
        const float pixelsPerUnitAtOne =
            h / (2 * std::tan(camera.fieldOfView * 0.5f / 57.29578f));  // on screen, one unit away
        int seen = 0;
        float nearest = 1e9f;
        for (const fw::ParticleSystem* p : sparks)
            for (const fw::ParticleSystem::Particle& spark : p->particles()) {
                const float distance = glm::distance(spark.position, eye.position());
                nearest = std::min(nearest, distance);
                // Its size there, or the spray's floor in pixels when that is larger.
                const float across =
                    0.7f * std::max(p->sizeOf(spark) * pixelsPerUnitAtOne / distance, p->minPixels);
                if (across >= 3 && p->colorOf(spark).a >= 0.5f) ++seen;
            }
        EXPECT_GT(nearest, 550) << "this is the far camera";
        EXPECT_GE(seen, 8) << "of " << live() << " sparks";
    }
}

TEST_F(LevelRuntime, RoadsAndTheirMarkingsStandClearOfTheBoardInTheDepthBuffer) {
    // The road surface lies 0.03 over the board and its markings 0.01 over the road. Along the ray
    // to each corner of every road piece the two surfaces must land on depth values several steps
    // of the window's 24-bit buffer apart, or they flicker into each other. An OpenGL perspective
    // depth is f / (f - n) * (1 - n / z) of the eye depth z: it is worked out here from the
    // camera's own near and far planes and its pose, not by the renderer.
    for (const std::string scene : {"level_demo3", "level_modern_14", "level_modern_02"}) {
        SCOPED_TRACE(scene);
        open(scene);
        frame();
        const fw::GameObject& eye = *engine().find("Main Camera");
        const fw::Camera& camera = *eye.getComponent<fw::Camera>();
        const double n = camera.nearClip, f = camera.farClip;
        const fw::Vec3 forward = eye.forward();
        const auto depth = [&](fw::Vec3 p) {
            const double z = glm::dot(p - eye.position(), forward);
            return f / (f - n) * (1 - n / z) * 16777216.0;  // in steps of the buffer
        };
        // The steps between a point and the point `below` lower on the same ray from the eye.
        const auto steps = [&](fw::Vec3 p, float below) {
            const fw::Vec3 ray = p - eye.position();
            const fw::Vec3 under = p + ray * (below / -ray.y);
            return depth(under) - depth(p);
        };
        std::vector<fw::Vec3> corners;
        std::vector<const fw::GameObject*> roads;
        for (const Road_01* r : engine().findObjectsOfType<Road_01>()) roads.push_back(&r->gameObject());
        for (const Road_curve* r : engine().findObjectsOfType<Road_curve>())
            roads.push_back(&r->gameObject());
        for (const fw::GameObject* road : roads) {
            const fw::Vec3 at = road->position();  // the corner of the block's cells
            for (const float dx : {-5.0f, 5.0f})
                for (const float dz : {-5.0f, 5.0f}) corners.push_back({at.x + dx, 3.7f + 0.03f, at.z + dz});
        }
        ASSERT_FALSE(corners.empty());
        double fewest = 1e9;
        for (const fw::Vec3& c : corners) {
            fewest = std::min(fewest, steps(c, 0.03f));                          // the road over the board
            fewest = std::min(fewest, steps(c + fw::Vec3(0, 0.01f, 0), 0.01f));  // the markings
        }
        EXPECT_GE(fewest, 8) << "steps of depth between a road and what it lies on";
        EXPECT_GT(f, glm::distance(eye.position(), corners[0]) + 50) << "and the far plane still beyond";
    }
}

}  // namespace
