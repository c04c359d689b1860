// The menu, the start-up scenes and the stories as the player meets them: the game's own scenes on
// a headless 1280 x 720 screen, presses at the pixels where the menu draws its buttons, and what the
// GUI's draw list shows.

#include "app/GameRuntime.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/audio/AudioSourceComponent.hpp"
#include "engine/core/Json.hpp"
#include "engine/gui/UiButton.hpp"
#include "engine/gui/UiDropdown.hpp"
#include "engine/gui/UiImage.hpp"
#include "engine/gui/UiText.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/platform/HeadlessWindow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Texture.hpp"
#include "game/menu/MainMenu.hpp"
#include "game/progress/LevelSelection.hpp"
#include "game/progress/PlayerPrefsCustom.hpp"
#include "game/services/LocaleManager.hpp"
#include "game/services/SoundManager.hpp"
#include "game/startup/GPlayDownloader.hpp"
#include "game/startup/TapjoySingleton.hpp"
#include "game/story/Film.hpp"
#include "game/story/FilmFinal.hpp"
#include "game/ui/UIController.hpp"
#include "game/ui/UILevels.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The layout of the menu on a 1280 x 720 screen, worked out by hand from the menu's rules.
constexpr float kW = 1280, kH = 720;
constexpr float kMargin = 0.015f * kH;                   // 10.8
constexpr float kWorldWidth = (kW - 5 * kMargin) / 3;    // 408.67
constexpr float kSlot = kWorldWidth + kMargin;           // one world of the carousel
constexpr float kWorldHeight = kWorldWidth * 480 / 612;  // the world pictures are 612 x 480
// The vertical part comes to 432 - 128 + 50.4 + 53.3 = 407.7, the middle of a button 0.2 W wide
// whose height follows its 384 x 160 picture.
const fw::Vec2 kPlay{640, 0.6f * kH - 0.1f * kW + 0.07f * kH + 0.5f * 0.2f * kW * 160 / 384};
const fw::Vec2 kWrench{kW - kMargin - 36, kH - kMargin - 36};
// The picture stands 15 % of its height above the middle of the screen: 360 - 0.15 * 320.5 =
// 311.9. The carousel brings the chosen world here, so one point serves for whichever world is
// centred.
const fw::Vec2 kWorldCentre{640, (kH - kWorldHeight) / 2 - 0.15f * kWorldHeight + kWorldHeight / 2};
const fw::Vec2 kBack{kMargin + 36, kH - kMargin - 36};
// Level grid: buttons 0.1 W square, 0.005 W apart, centred.
fw::Vec2 levelCentre(int position) {
    // On this screen a button is 128 pixels, a gap 6.4, and the grid of six columns by four rows
    // starts at (240, 94.4). Position 1 is centred at (304, 158.4); position 8 has i = 7, so
    // column 1 of row 1, at (438.4, 292.8).
    const float bw = 0.1f * kW, gap = 0.005f * kW;
    const float left = (kW - 6 * bw - 5 * gap) / 2, top = (kH - 4 * bw - 3 * gap) / 2;
    // Positions count from 1, as in the "LevelComplete_<world>_<position>" keys; columns and rows
    // count from 0.
    const int i = position - 1;
    return {left + (gap + bw) * static_cast<float>(i % 6) + bw / 2,
            top + (gap + bw) * static_cast<float>(i / 6) + bw / 2};
}

class Game {
public:
    explicit Game(const std::filesystem::path& data, int width = 1280, int height = 720)
        : runtime_({GameRuntime::defaultAssets(), {}, data, 0}), window_(width, height) {
        engine().setWindow(&window_);
    }
    ~Game() { engine().setWindow(nullptr); }

    fw::Engine& engine() { return runtime_.engine(); }
    GameRuntime& runtime() { return runtime_; }
    // Loads at once and leaves no entry in the engine's list of load requests, so that list shows
    // just what the game itself asked for.
    void load(const std::string& scene) { ASSERT_TRUE(engine().loadSceneNow(scene)); }
    // The step follows the engine's current target rate, so a scene that changes the rate changes
    // the length of the next frame.
    void frame() { runtime_.frame(1.0 / engine().time().targetFrameRate()); }
    void run(double seconds) {
        // The end is measured on the engine's own clock, which frame() moves on. The 1e-9 keeps a
        // rounding error in the summed steps from adding one more frame.
        const double end = engine().time().realtimeSinceStartup() + seconds;
        while (engine().time().realtimeSinceStartup() + 1e-9 < end) frame();
    }
    // A press goes to what the pass before it showed: one frame first, as a player's finger is never
    // faster than a frame after a screen changes.
    void tap(fw::Vec2 at) {
        frame();
        // Press and release fall in separate frames, so the game sees the pointer held for one
        // whole frame before it is let go.
        engine().input().pointerPressed(at);
        frame();
        engine().input().pointerReleased(at);
        frame();
    }
    // The key stays down for `framesHeld` frames without a second press event; the last frame lets
    // the game see the release.
    void key(const std::string& name, int framesHeld = 1) {
        engine().input().keyPressed(name);
        for (int i = 0; i < framesHeld; ++i) frame();
        engine().input().keyReleased(name);
        frame();
    }
    // A horizontal drag of toX - fromX pixels; a negative distance moves on to higher worlds. The
    // default y of 600 is below the world pictures, which end near 472.
    void drag(float fromX, float toX, float y = 600) {
        engine().input().pointerPressed({fromX, y});
        frame();
        engine().input().pointerMoved({toX, y});
        frame();
        engine().input().pointerReleased({toX, y});
        frame();
    }
    // Looked up at each call and not kept, because a scene load can put another menu object in its
    // place.
    MainMenu& menu() {
        MainMenu* m = engine().findObjectOfType<MainMenu>();
        EXPECT_TRUE(m);
        return *m;
    }
    const fw::GuiDrawList& drawn() { return runtime_.gui().drawList(); }
    // A name stays in the request list after its scene has loaded, so this can be asked at a later
    // time in the same Game.
    bool requested(const std::string& scene) {
        const auto& loads = engine().sceneLoadRequests();
        return std::find(loads.begin(), loads.end(), scene) != loads.end();
    }
    bool logged(const std::string& part) {
        for (const fw::LogLine& l : engine().log().lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    // The menu on its main screen: the welcome and its fade tapped away.
    void toMainScreen() {
        // MainMenu::state is static, so this path needs it to be 0 from a reset. The taps at the
        // middle of the screen take it to 2, and a later test step may then press the main
        // screen's buttons.
        load("intro_level");
        frame();
        tap({640, 360});
        tap({640, 360});
        ASSERT_EQ(MainMenu::state, 2);
        frame();  // the main screen's first pass: the buttons the next press meets
    }

private:
    GameRuntime runtime_;
    fw::HeadlessWindow window_;
};

// Gives each test a data folder of its own and puts the static game state back to its start. Both
// are needed: stored progress lives in the folder, while the menu's state, scroll position and
// chosen world outlive a Game object.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps tests apart. The folder
        // is emptied first in case an earlier run with the same id left one.
        data_ = std::filesystem::path(::testing::TempDir()) /
                ("ferrowick-menu-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(data_);
        MainMenu::reset();
        LevelSelection::reset();
        TapjoySingleton::reset();
        SoundManager::reset();
    }
    void TearDown() override {
        std::filesystem::remove_all(data_);
        MainMenu::reset();
    }
    std::filesystem::path data_;
};

// Items of the draw list showing a picture, or a text containing `text`.
int countTexture(const fw::GuiDrawList& list, const std::string& texture) {
    // The picture's full name has to match, so "Buttons/star" does not count a longer name that
    // starts with it.
    return static_cast<int>(std::count_if(list.items.begin(), list.items.end(),
                                          [&](const fw::GuiDrawItem& i) { return i.texture == texture; }));
}
// Compares the whole text, so "Need 12" is not found inside a longer line. The pointer leads into
// the draw list and is good only until that list is rebuilt by a frame.
const fw::GuiDrawItem* findText(const fw::GuiDrawList& list, const std::string& text) {
    for (const fw::GuiDrawItem& i : list.items)
        if (i.text == text) return &i;
    return nullptr;
}
// Returns the last match in the list, the one drawn on top when pictures overlap, or null. The
// prefix "Buttons/level" covers the open, the locked and the grey button, so a test can ask which
// of them stands at a position.
const fw::GuiDrawItem* textureAt(const fw::GuiDrawList& list, fw::Vec2 point, const std::string& prefix) {
    const fw::GuiDrawItem* found = nullptr;
    for (const fw::GuiDrawItem& i : list.items)
        if (i.rect.contains(point) && i.texture.rfind(prefix, 0) == 0) found = &i;
    return found;
}

}  // namespace

TEST_F(MenuTest, OpeningStoryPlaysBeforeLevelOneOfTheFirstFourWorldsOnly) {
    {
        // This Game has its own block so that it is gone before the second one opens the same data
        // folder.
        Game game(data_);
        game.toMainScreen();
        game.run(0.5);
        game.tap(kPlay);
        ASSERT_EQ(MainMenu::state, 3);
        // A second passes after each change of screen before the next press, so that the press
        // meets the new screen at rest.
        game.run(1.0);
        game.tap(kWorldCentre);
        ASSERT_EQ(MainMenu::state, 4);
        EXPECT_EQ(MainMenu::currentWorld, 0);
        game.run(1.0);
        game.tap(levelCentre(1));
        game.run(1.2);  // the fade to black takes a second
        EXPECT_TRUE(game.requested("level_industrial_intro"));
        EXPECT_EQ(game.engine().sceneName(), "level_industrial_intro");
        game.tap({640, 360});  // skips the story
        game.frame();
        EXPECT_EQ(game.engine().sceneName(), "level_industrial_01");
        EXPECT_EQ(LevelSelection::currentWorld, 0);
        EXPECT_EQ(LevelSelection::currentLevel, 1);
    }
    // World 4 opens once world 3 is finished; its first level loads directly.
    MainMenu::reset();
    Game game(data_);
    // A stored 1 means finished without stars; the value is the star count plus one. This is
    // enough to open world 4.
    PlayerPrefsCustom::SetInt("LevelComplete_3_24", 1);
    MainMenu::state = MainMenu::last_state = 3;  // as when coming back from a level
    // An offset of -n slots centres world n. Offset and destination are set together, so the
    // carousel starts at rest and accepts the tap.
    MainMenu::scrollOffset = MainMenu::scrollDest = -4 * kSlot;
    game.load("intro_level");
    game.run(1.2);
    game.tap(kWorldCentre);
    ASSERT_EQ(MainMenu::state, 4);
    EXPECT_EQ(MainMenu::currentWorld, 4);
    game.run(1.0);
    game.tap(levelCentre(1));
    game.run(1.2);
    EXPECT_TRUE(game.requested("new_level_industrial_01"));
    EXPECT_FALSE(game.requested("new_level_industrial_intro"));
}

TEST_F(MenuTest, ALevelWithoutASceneIsLoggedAndTheMenuStays) {
    Game game(data_);
    for (int p = 1; p <= 3; ++p) PlayerPrefsCustom::SetInt("LevelComplete_0_" + std::to_string(p), 4);
    LevelSelection::LevelNumbers[0][3] = 99;  // world 0 has all its scenes now: give level 4 one no build has
    MainMenu::state = MainMenu::last_state = 4;
    game.load("intro_level");
    game.run(1.0);
    game.tap(levelCentre(4));
    game.run(1.3);
    EXPECT_TRUE(game.logged("level 4 of world 0 has no scene 'level_industrial_99'"));
    EXPECT_EQ(game.engine().sceneName(), "intro_level");
    EXPECT_EQ(game.menu().next_level, 0) << "the veil is lifted";
    EXPECT_EQ(MainMenu::state, 4);
}

TEST_F(MenuTest, TheBackKeyInEachState) {
    Game game(data_);
    game.toMainScreen();
    game.key("escape");
    EXPECT_FALSE(game.menu().alerta_visible) << "within a second of the state change";
    game.run(1.1);
    // If the held key counted again in a later frame, the second count would meet the open alert
    // and quit the game. The check on quitRequested() below rules that out.
    game.key("escape", 10);  // held for ten frames
    EXPECT_TRUE(game.menu().alerta_visible);
    EXPECT_EQ(game.menu().alerta_text, "LEAVE_GAME");
    EXPECT_FALSE(game.engine().quitRequested()) << "a held key asks once";
    // The no button closes it; the next press asks again, and a press while it is shown quits.
    game.tap({640 - 36 - 72 + 36, 0.55f * kH + 36});
    // The tap was at (568, 432), on the left of the alert's two buttons.
    EXPECT_FALSE(game.menu().alerta_visible);
    EXPECT_FALSE(game.engine().quitRequested());

    game.tap(kPlay);
    ASSERT_EQ(MainMenu::state, 3);
    game.run(1.1);
    game.tap(kWorldCentre);
    ASSERT_EQ(MainMenu::state, 4);
    game.run(1.1);
    game.key("escape");
    EXPECT_EQ(MainMenu::state, 3);
    EXPECT_EQ(MainMenu::last_state, 4);
    game.key("escape");
    EXPECT_EQ(MainMenu::state, 3) << "within a second";
    game.run(1.1);
    game.key("escape");
    EXPECT_EQ(MainMenu::state, 2);
    EXPECT_EQ(MainMenu::last_state, 3);

    // The state is assigned directly, and the wait after it outlasts the one-second pause for the
    // back key. What ignores the key is then the credits screen and not the pause.
    MainMenu::state = 9;
    game.run(1.1);
    game.key("escape");
    EXPECT_EQ(MainMenu::state, 9) << "the credits ignore the key";
    // Assigning the state by hand does not start a new one-second pause, so the key answers at
    // once.
    MainMenu::state = 2;
    game.key("escape");
    EXPECT_TRUE(game.menu().alerta_visible);
    game.key("escape");
    EXPECT_TRUE(game.engine().quitRequested());
}

TEST_F(MenuTest, TheCarouselMovesOneWorldForMoreThanATenthOfASlot) {
    // Drag offsets (in slots, from slot `from`) and the slot it comes to rest on.
    const struct {
        // Offsets are negative towards higher worlds, and slots run from 0 down to -6 for the
        // seven worlds. From 0, a drag of -0.11 passes the tenth and rests on -1; -2.5 rests on -1
        // as well, since one drag moves one world at most. The cases from 0, -5 and -6 also cover
        // the stops at both ends.
        float from, drag, rest;
    } cases[] = {{0, -0.09f, 0}, {0, -0.11f, -1}, {0, -2.5f, -1},  {-1, 0.05f, -1},
                 {-1, 0.5f, 0},  {0, 0.8f, 0},    {-6, -0.9f, -6}, {-5, -3.0f, -6}};
    for (const auto& c : cases)
        EXPECT_EQ(MainMenu::snapSlot((c.from + c.drag) * kSlot, c.from, kSlot), c.rest)
            << "from " << c.from << " dragged " << c.drag;

    // The same through the pointer, and taps refused while the carousel glides.
    Game game(data_);
    MainMenu::state = MainMenu::last_state = 3;
    game.load("intro_level");
    game.run(1.2);
    // One pixel short of the limit: a tenth of a slot is 41.9 pixels and this drag covers 40.9.
    // The next one covers 83.9 and moves on.
    game.drag(900, 900 - 0.1f * kSlot + 1);
    EXPECT_EQ(MainMenu::scrollDest, 0) << "springs back";
    game.drag(900, 900 - 0.2f * kSlot);
    EXPECT_FLOAT_EQ(MainMenu::scrollDest, -kSlot);
    // The slot where the last drag came to rest, with the same sign as the offset; the next drag
    // counts from it.
    EXPECT_EQ(game.menu().lastCw, -1);
    game.frame();
    game.tap(kWorldCentre);  // still gliding: more than 5 pixels from its destination
    EXPECT_EQ(MainMenu::state, 3);
    game.run(2.0);
    ASSERT_LT(std::abs(MainMenu::scrollDest - MainMenu::scrollOffset), 5);
    game.tap(kWorldCentre);  // world 1, locked: the alert says why
    EXPECT_TRUE(game.menu().alerta_visible);
    EXPECT_EQ(game.menu().alerta_text, "YOU_MUST_COMPLETE_ERA");
}

// A double click on Play: its second click lands on world 0's card as the carousel comes up and is
// not a tap on it; a click half a second later is.
TEST_F(MenuTest, ADoubleClickOnPlayStopsAtTheCarousel) {
    Game game(data_);
    game.toMainScreen();
    game.engine().input().pointerPressed(kPlay);
    game.frame();
    game.engine().input().pointerReleased(kPlay);
    game.frame();
    ASSERT_EQ(MainMenu::state, 3);
    // The second click of the double click, as the carousel settles under it.
    game.run(0.3);
    game.engine().input().pointerPressed(kPlay);
    game.frame();
    game.engine().input().pointerReleased(kPlay);
    game.frame();
    EXPECT_EQ(MainMenu::state, 3) << "fell through to the grid";
    game.run(0.3);
    game.tap(kWorldCentre);
    EXPECT_EQ(MainMenu::state, 4);
    EXPECT_EQ(MainMenu::currentWorld, 0);
}

TEST_F(MenuTest, BackFromALevelTheNextDragCountsFromTheWorldShown) {
    Game game(data_);
    MainMenu::state = MainMenu::last_state = 3;
    // The drag ends at -4.2 slots. Counted from slot -4 it rests on -5; counted from a slot still
    // at 0 after the reset, the one-world limit would bring it back to -1.
    MainMenu::scrollOffset = MainMenu::scrollDest = -4 * kSlot;  // world 4 centred
    game.load("intro_level");
    game.run(1.2);
    game.drag(900, 900 - 0.2f * kSlot);
    EXPECT_FLOAT_EQ(MainMenu::scrollDest, -5 * kSlot) << "one world on, not back towards world 0";
}

TEST_F(MenuTest, TheGridWithElevenStarsAndFiveLevelsComplete) {
    Game game(data_);
    // The stars add up to 3 + 3 + 2 + 2 + 1 = 11, one short of what position 6 asks for. They are
    // stored plus one, as 4, 4, 3, 3 and 2.
    for (int p = 1, stars[] = {3, 3, 2, 2, 1}; p <= 5; ++p)
        PlayerPrefsCustom::SetInt("LevelComplete_0_" + std::to_string(p), stars[p - 1] + 1);
    MainMenu::state = MainMenu::last_state = 4;
    game.load("intro_level");
    game.run(1.0);
    // A reference to the runtime's list and not a copy, so the checks on it come before the tap
    // below, which draws new frames.
    const fw::GuiDrawList& list = game.drawn();
    for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(textureAt(list, levelCentre(p), "Buttons/level")->texture, "Buttons/levelbg") << p;
    // Position 5 is finished, so only the stars hold position 6 back.
    EXPECT_EQ(textureAt(list, levelCentre(6), "Buttons/level")->texture, "Buttons/levelblockbg_grey");
    ASSERT_TRUE(findText(list, "Need 12"));
    EXPECT_TRUE(findText(list, "You have 11"));
    EXPECT_TRUE(findText(list, "28") && findText(list, "42") && findText(list, "56"));
    for (int p = 7; p <= 24; ++p) {
        // Each sixth position asks for stars: 12, 28, 42 and 56 at positions 6, 12, 18 and 24. The
        // last three show the grey button although the level before them is not finished either.
        const bool needsStars = p == 12 || p == 18 || p == 24;
        EXPECT_EQ(textureAt(list, levelCentre(p), "Buttons/level")->texture,
                  needsStars ? "Buttons/levelblockbg_grey" : "Buttons/levelblockbg")
            << p;
    }
    // 11 stars shown on the first five buttons, plus the star of the total and the three requirements
    // (12 on position 6, 28, 42 and 56 on the locked ones).
    EXPECT_EQ(countTexture(list, "Buttons/star"), 11 + 1 + 4);

    game.tap(levelCentre(6));
    EXPECT_TRUE(game.menu().alerta_visible);
    // Here the alert holds the finished sentence with the number filled in, while other alerts
    // hold the key of a text.
    EXPECT_EQ(game.menu().alerta_text, "You need 12 stars to play.");
}

TEST_F(MenuTest, StoredValuesNoLevelCanHoldDrawAtMostThreeStarsAndTheLevelStillOpens) {
    Game game(data_);
    PlayerPrefsCustom::SetString("LevelComplete_0_1", "99999999999999");
    PlayerPrefsCustom::SetString("LevelComplete_0_2", "1000000");
    MainMenu::state = MainMenu::last_state = 4;
    game.load("intro_level");
    game.run(1.0);
    const fw::GuiDrawList& list = game.drawn();
    EXPECT_TRUE(findText(list, "You have 6"));
    // Three on each of the two buttons, the total's star and the four requirements.
    EXPECT_EQ(countTexture(list, "Buttons/star"), 3 + 3 + 1 + 4);
    int reports = 0;
    for (const fw::LogLine& l : game.engine().log().lines())
        reports += l.text.find("which it cannot hold") != std::string::npos;
    EXPECT_EQ(reports, 2) << "each reported once, not every frame";
    // Level 1 of world 0 opens with its story.
    game.tap(levelCentre(1));
    game.run(1.5);
    EXPECT_TRUE(game.requested("level_industrial_intro"));
}

TEST_F(MenuTest, NextLevelAfterTheLastLevelOfAWorld) {
    Game game(data_);
    PlayerPrefsCustom::SetInt("LevelComplete_2_24", 2);
    game.toMainScreen();
    // As the level played sets it.
    LevelSelection::currentWorld = 2;
    LevelSelection::currentLevel = 24;
    MainMenu::world_unlocked = true;
    const float slot = MainMenu::bw_w + MainMenu::bm;
    MainMenu::loadNextLevel(game.engine());
    game.frame();
    EXPECT_EQ(game.engine().sceneName(), "intro_level");
    EXPECT_EQ(MainMenu::state, 3);
    EXPECT_EQ(MainMenu::currentWorld, 3);
    EXPECT_FLOAT_EQ(MainMenu::scrollDest, -2 * slot) << "the carousel glides to the finished world";
    EXPECT_EQ(MainMenu::unlocking_level, 3);
    game.run(0.3);
    // World 3's padlock dissolves where the world stands, not at the locked corner.
    int fading = 0;
    for (const fw::GuiDrawItem& i : game.drawn().items)
        if (i.texture == "Buttons/candau" && i.imageColor.a < 1 && i.imageColor.a > 0) ++fading;
    EXPECT_EQ(fading, 1);
    game.run(1.0);
    EXPECT_EQ(MainMenu::unlocking_level, -1);

    // After the last world, the credits (the step is taken in the level scene).
    game.load("level_industrial_01");
    LevelSelection::currentWorld = 6;
    LevelSelection::currentLevel = 24;
    MainMenu::loadNextLevel(game.engine());
    game.frame();
    game.frame();
    EXPECT_EQ(MainMenu::state, 9);
    game.run(0.5);
    EXPECT_EQ(game.menu().current, 0);
    const fw::GuiDrawItem* producer = nullptr;
    for (const fw::GuiDrawItem& i : game.drawn().items)
        if (i.text.find("production") != std::string::npos) producer = &i;
    EXPECT_TRUE(producer) << "entry 0: the producer line";
    game.run(5.0);
    EXPECT_EQ(game.menu().current, 1) << "each entry stays five seconds";
    game.menu().current = MainMenu::creditsCount - 1;  // the closing line
    game.menu().startAnimComplete();
    EXPECT_EQ(game.menu().next, 0) << "the roll wraps to the producer line";
}

TEST_F(MenuTest, MutedSoundIsStoredAsTwoAndRestoredAtTheNextStart) {
    {
        Game game(data_);
        game.toMainScreen();
        game.tap(kWrench);
        ASSERT_TRUE(MainMenu::on_settings);
        // One more frame, so that the list read next comes from a pass that began with the panel
        // open.
        game.frame();
        EXPECT_EQ(countTexture(game.drawn(), "Buttons/playbg"), 0) << "nothing of the menu under the panel";
        EXPECT_EQ(countTexture(game.drawn(), "Textures/pause_bg"), 1) << "only the panel's own picture";
        // Positions inside the panel are added to its corner at (340, 40), so this press lands at
        // (660, 275).
        game.tap({340 + 320, 40 + 235});  // the effects button of the panel
        EXPECT_EQ(game.runtime().preferences().getInt("FX_MUTE"), 2);
        EXPECT_FALSE(SoundManager::getSoundEnabled(game.engine()));
        EXPECT_EQ(game.engine().find("settingsMenu/fxEnabledText")->getComponent<fw::UiText>()->text, "Off");
        game.tap({340 + 435, 40 + 560});  // back
        EXPECT_FALSE(MainMenu::on_settings);
    }
    // The static state is cleared and the first Game is gone, so the muted effects seen below can
    // only come from the data folder.
    MainMenu::reset();
    SoundManager::reset();
    Game game(data_);
    game.load("intro_level");
    game.frame();
    EXPECT_FALSE(SoundManager::getSoundEnabled(game.engine()));
    EXPECT_TRUE(SoundManager::getMusicEnabled(game.engine()));
    ASSERT_TRUE(game.menu().fxEnabledIcon) << "the panel is hidden, its objects are there";
    const auto* icon = game.menu().fxEnabledIcon->getComponent<fw::UiImage>();
    ASSERT_TRUE(icon && icon->shownTexture());
    EXPECT_EQ(icon->shownTexture()->name(), "Buttons/sound_off");
}

TEST_F(MenuTest, ALanguageChangeRedrawsThePanelTexts) {
    Game game(data_);
    game.toMainScreen();
    game.tap(kWrench);
    auto* list = game.engine().find("settingsMenu/dropDownLanguage")->getComponent<fw::UiDropdown>();
    // The locale table has eighteen languages; option 0 is English and option 1 Spanish.
    ASSERT_GE(list->options.size(), 18u);
    EXPECT_EQ(list->caption(), "English");
    game.tap(list->screenRect().center());
    ASSERT_TRUE(list->isOpen());
    // The option's place is asked for after the list has opened, and choosing it stores the
    // language code and not the caption.
    game.tap(list->optionRect(1).center());  // Español
    EXPECT_EQ(game.runtime().preferences().getString("LANGUAGE"), "es");
    EXPECT_EQ(game.engine().find("settingsMenu/title")->getComponent<fw::UiText>()->text, "Ajustes");
    game.frame();
    EXPECT_TRUE(findText(game.drawn(), "Ajustes"));
    // The effects are on, so their label would read "On" in English; another text shows that the
    // labels beside the title were translated too.
    EXPECT_NE(game.engine().find("settingsMenu/fxEnabledText")->getComponent<fw::UiText>()->text, "On");
}

TEST_F(MenuTest, TheLanguageDropDownShowsItsArrowBesideTheCaptionAndATapOnItOpensTheList) {
    Game game(data_);
    game.toMainScreen();
    game.tap(kWrench);
    game.frame();
    auto* list = game.engine().find("settingsMenu/dropDownLanguage")->getComponent<fw::UiDropdown>();
    const fw::Rect box = list->screenRect();
    const fw::GuiDrawItem* arrow = nullptr;
    const fw::GuiDrawItem* caption = nullptr;
    for (const fw::GuiDrawItem& item : game.drawn().items) {
        if (item.texture == "Buttons/dropdown_arrow") arrow = &item;
        if (item.text == "English") caption = &item;
    }
    ASSERT_NE(arrow, nullptr) << "no arrow on the drop-down";
    ASSERT_NE(caption, nullptr);
    // Inside the box, in its right end, square, and clear of the caption's letters.
    EXPECT_GE(arrow->rect.x, box.x + 0.75f * box.width);
    EXPECT_LE(arrow->rect.xMax(), box.xMax());
    EXPECT_GE(arrow->rect.y, box.y);
    EXPECT_LE(arrow->rect.yMax(), box.yMax());
    EXPECT_NEAR(arrow->rect.width, arrow->rect.height, 0.5f);
    EXPECT_GT(arrow->rect.width, 0.5f * box.height);
    EXPECT_GT(arrow->rect.x, fw::transformedBounds(caption->matrix, caption->inkRect).xMax());
    game.tap(arrow->rect.center());
    EXPECT_TRUE(list->isOpen()) << "the arrow is part of the button";
}

TEST_F(MenuTest, StoriesEndOnTheirTimelineOrAtATap) {
    {
        Game game(data_);
        // Set by hand because the scene is loaded without the menu; the story reads it to know
        // which level comes next.
        MainMenu::currentLevel = 1;  // chosen in the grid
        game.load("level_industrial_intro");
        // The story ends at about 23.5 seconds, half a second of delay plus 23 of timeline; the
        // runs stop just before and just after it.
        game.run(23.4);  // the timeline starts half a second after the story
        EXPECT_EQ(game.engine().sceneName(), "level_industrial_intro");
        game.run(0.2);
        EXPECT_EQ(game.engine().sceneName(), "level_industrial_01");
    }
    for (const bool alternate : {false, true}) {
        // A new Game for each round starts with an empty request list, which the checks below
        // depend on.
        Game game(data_);
        game.load("level_industrial_final");
        // Set before the first frame, so that the ending runs with the chosen length from its
        // start: 17 seconds with the switch on, 10 with it off.
        game.engine().findObjectOfType<FilmFinal>()->alternar_personajes = alternate;
        const double end = alternate ? 17 : 10;
        game.run(end - 0.1);
        EXPECT_TRUE(game.engine().sceneLoadRequests().empty()) << alternate;
        game.run(0.2);
        EXPECT_EQ(game.engine().sceneLoadRequests().size(), 1u) << alternate;
    }
    {
        // Without its picture a Film shows the logo at the top left, no band, and its subtitles.
        Game game(data_);
        game.load("level_farwest_intro");
        game.engine().findObjectOfType<Film>()->background = "";
        game.run(4.0);
        EXPECT_EQ(countTexture(game.drawn(), "Buttons/logo_fw"), 1);
        EXPECT_EQ(countTexture(game.drawn(), "postals/postal_farwest"), 0);
        const fw::GuiDrawItem* subtitle = nullptr;
        for (const fw::GuiDrawItem& i : game.drawn().items)
            if (!i.text.empty() && i.color.r == 1) subtitle = &i;
        ASSERT_TRUE(subtitle) << "the first subtitle, in white";
        EXPECT_EQ(subtitle->text, LocaleManager::getLiteral("STORY_2_INTRO_1"));
        // If the literal were not found and its key came back, the check above would still hold,
        // with the bare key on both sides. This one shows that a real text was drawn.
        EXPECT_NE(subtitle->text, "STORY_2_INTRO_1");
    }
    Game game(data_);
    // Stored before the scene loads, so the story finds the setting when it starts.
    PlayerPrefsCustom::SetInt("GameAudio", 0);
    game.load("level_farwest_final");
    game.run(1.0);
    EXPECT_EQ(game.engine().audio()->listener().masterVolume(), 0) << "\"GameAudio\" 0 silences the stories";
    EXPECT_TRUE(game.engine().audio()->listener().paused());
    FilmFinal* film = game.engine().findObjectOfType<FilmFinal>();
    film->finalizar();  // two taps in one frame
    film->finalizar();
    // The second call has to add nothing, or the next scene would be asked for twice.
    EXPECT_EQ(game.engine().sceneLoadRequests().size(), 1u);
}

// The opening story's timeline as the draw list shows it, against the story's own numbers: the
// picture fades in over 0 to 2 s (opacity t / 2) and out over 21 to 23 s, with its music; the three
// subtitles own the windows 2-8, 8-14 and 14-20 s, each fading in over its first second and out
// over its last, over a band of the picture darkened to 0.6 of the subtitle's opacity.
TEST_F(MenuTest, TheOpeningStorysFadesAndSubtitleWindowsKeepTheirTimeline) {
    Game game(data_);
    MainMenu::currentLevel = 1;
    game.load("level_industrial_intro");
    game.frame();
    const Film& film = *game.engine().findObjectOfType<Film>();
    const auto* music = film.gameObject().getComponent<fw::AudioSourceComponent>();
    ASSERT_NE(music, nullptr);
    const std::string subtitles[] = {LocaleManager::getLiteral("STORY_1_INTRO_1"),
                                     LocaleManager::getLiteral("STORY_1_INTRO_2"),
                                     LocaleManager::getLiteral("STORY_1_INTRO_3")};
    for (const std::string& text : subtitles) ASSERT_FALSE(text.rfind("STORY_", 0) == 0) << "translated";
    const fw::Rect band{0, 0.65f * kH, kW, 0.3f * kH};
    // Times on the timeline, in the middle of each stretch and near each of its edges.
    for (const double at : {0.1,  1.0,  1.9,   2.3,  2.9,  3.5,  7.2,  7.9,  8.1,  8.6, 11.0,
                            13.4, 14.2, 14.95, 17.0, 19.5, 20.5, 21.1, 21.6, 22.4, 22.9}) {
        while (game.engine().time().realtimeSinceStartup() - film.time_start < at) game.frame();
        const double t = game.engine().time().realtimeSinceStartup() - film.time_start;
        SCOPED_TRACE("t = " + std::to_string(t));
        const double tint = t < 2 ? t * 0.5 : t <= 21 ? 1 : (23 - t) * 0.5;
        int due = -1;  // the subtitle whose window holds t, and its opacity
        double alpha = 0;
        for (int k = 0; k < 3; ++k) {
            const double s = 2 + 6 * k, e = s + 6;
            if (t > s && t < e) due = k, alpha = std::min({t - s, e - t, 1.0});
        }
        const fw::GuiDrawItem* picture = nullptr;
        const fw::GuiDrawItem* shade = nullptr;
        for (const fw::GuiDrawItem& i : game.drawn().items) {
            if (i.texture != "postals/postal_industrial") continue;
            if (std::fabs(i.rect.y - band.y) < 0.05f && std::fabs(i.rect.height - band.height) < 0.05f &&
                i.rect.x == band.x && i.rect.width == band.width)
                shade = &i;
            else if (!picture)
                picture = &i;
        }
        ASSERT_NE(picture, nullptr);
        EXPECT_NEAR(picture->imageColor.a, tint, 1e-4) << "the picture";
        if (t > 21) {
            EXPECT_NEAR(music->volume, tint, 1e-4) << "the music fades with it";
        }
        for (int k = 0; k < 3; ++k) {
            const fw::GuiDrawItem* shown = nullptr;
            for (const fw::GuiDrawItem& i : game.drawn().items)
                if (i.kind == fw::GuiItemKind::Label && i.text == subtitles[k] && i.color.r == 1) shown = &i;
            if (k != due) {
                EXPECT_EQ(shown, nullptr) << "subtitle " << k + 1 << " outside its window";
                continue;
            }
            ASSERT_NE(shown, nullptr) << "subtitle " << k + 1;
            EXPECT_NEAR(shown->color.a, alpha, 1e-4) << "subtitle " << k + 1;
        }
        if (due < 0) {
            EXPECT_EQ(shade, nullptr) << "no band between subtitles";
        } else {
            ASSERT_NE(shade, nullptr);
            EXPECT_EQ(shade->imageColor.r, 0);
            EXPECT_NEAR(shade->imageColor.a, 0.6 * alpha, 1e-4) << "the band";
        }
    }
}

// The closing story's cast: each of the six cut-outs 0.9 of the screen high, standing on its bottom
// edge, centred at the middle of the screen plus -4, -2.5, -1.1, 0.3, 1.8 and 3.1 eighths of the
// postcard's width (0.8 W), drawn 4, 6, 5 and then 1, 3, 2; before they slide in, the right-hand
// three stand just past the right edge (the sixth's left on it) and the left-hand three just before
// the left edge (the first's right on it).
TEST_F(MenuTest, TheClosingStorysCastStandsWhereItsPlacesSay) {
    Game game(data_);
    game.load("level_industrial_final");
    FilmFinal& film = *game.engine().findObjectOfType<FilmFinal>();
    const std::vector<std::string> cast = {"postals/char_robot",   "postals/char_conductor",
                                           "postals/char_driver",  "postals/char_miner",
                                           "postals/char_cowgirl", "postals/char_mayor"};
    film.personajes = cast;
    const double places[] = {-4, -2.5, -1.1, 0.3, 1.8, 3.1};
    std::vector<fw::Rect> home;
    for (std::size_t k = 0; k < cast.size(); ++k) {
        const auto picture = game.engine().textures()->load(cast[k]);
        ASSERT_NE(picture, nullptr) << cast[k];
        const double h = 0.9 * kH, w = h * picture->width() / picture->height();
        home.push_back({static_cast<float>(640 + 0.8 * kW * places[k] / 8 - w / 2),
                        static_cast<float>(kH - h), static_cast<float>(w), static_cast<float>(h)});
    }
    const auto drawnCast = [&] {
        std::vector<std::pair<int, fw::GuiDrawItem>> found;
        for (const fw::GuiDrawItem& i : game.drawn().items)
            for (std::size_t k = 0; k < cast.size(); ++k)
                if (i.texture == cast[k]) found.emplace_back(static_cast<int>(k) + 1, i);
        return found;
    };
    const auto near = [](const fw::Rect& a, const fw::Rect& b) {
        return std::fabs(a.x - b.x) < 0.05f && std::fabs(a.y - b.y) < 0.05f &&
               std::fabs(a.width - b.width) < 0.05f && std::fabs(a.height - b.height) < 0.05f;
    };
    game.frame();  // the first pass: the cast waits off the screen
    {
        const auto found = drawnCast();
        ASSERT_EQ(found.size(), 6u);
        const float right = kW - home[5].x, left = -home[0].x - home[0].width;
        for (const auto& [k, item] : found) {
            SCOPED_TRACE("before, character " + std::to_string(k));
            fw::Rect expected = home[static_cast<std::size_t>(k - 1)];
            expected.x += k >= 4 ? right : left;
            EXPECT_TRUE(near(item.rect, expected)) << item.rect.x << " for " << expected.x;
            EXPECT_EQ(item.imageColor.a, 0) << "and unseen";
        }
    }
    game.run(3.5);  // the postcard's second and the cast's two
    const auto found = drawnCast();
    ASSERT_EQ(found.size(), 6u);
    std::vector<int> order;
    for (const auto& [k, item] : found) {
        SCOPED_TRACE("in place, character " + std::to_string(k));
        order.push_back(k);
        EXPECT_TRUE(near(item.rect, home[static_cast<std::size_t>(k - 1)]))
            << item.rect.x << ", " << item.rect.y << " for " << home[static_cast<std::size_t>(k - 1)].x;
        EXPECT_NEAR(item.imageColor.a, 1, 1e-4);
    }
    EXPECT_EQ(order, (std::vector<int>{4, 6, 5, 1, 3, 2}));
}

TEST_F(MenuTest, StartUpGoesFromTheFirstSceneThroughTheSplashToTheMenu) {
    Game game(data_);
    game.load("start");
    game.frame();
    EXPECT_EQ(game.engine().sceneName(), "splashscreen");
    // 3.9 seconds and then 0.2 more put the change between them: the splash has to hold for about
    // four seconds.
    game.run(3.9);
    EXPECT_EQ(game.engine().sceneName(), "splashscreen");
    EXPECT_TRUE(game.logged("Login process False"));
    EXPECT_FALSE(game.logged("social id"));
    game.run(0.2);
    EXPECT_EQ(game.engine().sceneName(), "intro_level");
    EXPECT_TRUE(TapjoySingleton::GetInstance()) << "the holder outlives the splash";
    EXPECT_EQ(MainMenu::state, 0);
    EXPECT_EQ(game.engine().time().targetFrameRate(), 30);

    // The start-up picture screen shows the picture full width and goes on to the menu; a picture
    // taller than the screen is cropped equally at the top and the bottom.
    game.load("startup_picture");
    // The picture is stretched to the width of 1280, so its height becomes 972 * 1280 / 486 =
    // 2560. Centred on 720 it starts at -920, with 920 pixels cut off at each end.
    game.engine().findObjectOfType<GPlayDownloader>()->pantalla_texture = "postals/char_driver";  // 486 x 972
    game.frame();  // drawn once while the menu loads behind it
    const fw::GuiDrawItem* shown = nullptr;
    for (const fw::GuiDrawItem& i : game.drawn().items)
        if (i.texture == "postals/char_driver") shown = &i;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->rect, (fw::Rect{0, (720 - 2560) / 2.0f, 1280, 2560}));
    EXPECT_EQ(game.engine().sceneName(), "intro_level");
}

TEST_F(MenuTest, ControlShiftTOpensEveryWorldAndLevel) {
    Game game(data_);
    MainMenu::state = MainMenu::last_state = 4;
    // World 5 is locked in a new data folder, so its grid starts with locked buttons.
    MainMenu::currentWorld = 5;
    game.load("intro_level");
    game.run(1.0);
    EXPECT_EQ(textureAt(game.drawn(), levelCentre(2), "Buttons/level")->texture, "Buttons/levelblockbg");
    // Both modifiers stay down over the next two presses of T, so the same keys are tried for
    // opening and for closing.
    game.engine().input().keyPressed("left ctrl");
    game.engine().input().keyPressed("left shift");
    game.key("t");
    EXPECT_TRUE(MainMenu::allUnlocked);
    game.frame();
    for (int p = 1; p <= 24; ++p)
        EXPECT_EQ(textureAt(game.drawn(), levelCentre(p), "Buttons/level")->texture, "Buttons/levelbg") << p;
    EXPECT_EQ(countTexture(game.drawn(), "Buttons/star"), 1)
        << "open levels without stars; only the total's star";
    game.key("t");
    EXPECT_FALSE(MainMenu::allUnlocked) << "a second Control+Shift+T closes them again";
    game.engine().input().keyReleased("left ctrl");
    game.engine().input().keyReleased("left shift");
    game.frame();
    game.key("t");
    EXPECT_FALSE(MainMenu::allUnlocked) << "T alone does nothing";
}

TEST(MenuSim, AScriptGoesFromTheFirstSceneThroughTheMenuIntoALevel) {
    const std::string out = ::testing::TempDir() + "ferrowick-menu-sim-" + std::to_string(getpid()) + ".json";
    const std::string command = std::string(FERROWICK_BINARY) + " sim start --follow --seconds 13 --script " +
                                FERROWICK_TEST_DIR + "/fixtures/menu_to_level.script >" + out +
                                " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    const fw::Json report = fw::Json::parse(text.str(), out);
    std::filesystem::remove(out);

    std::vector<std::string> way;
    for (const fw::Json& step : report.at("scene_path").asArray()) way.push_back(step.at("scene").asString());
    EXPECT_EQ(way, (std::vector<std::string>{"start", "splashscreen", "intro_level", "level_industrial_intro",
                                             "level_industrial_01"}));
    std::vector<std::string> loads;
    for (const fw::Json& name : report.at("scene_loads").asArray()) loads.push_back(name.asString());
    EXPECT_EQ(loads, (std::vector<std::string>(way.begin() + 1, way.end())));
    // The splash waits 4 s from its own start: the menu comes on the first frame after them (a
    // frame is 1/30 s in the sim), never before.
    const double splash = report.at("scene_path").asArray()[1].at("time").asNumber();
    const double menu = report.at("scene_path").asArray()[2].at("time").asNumber();
    EXPECT_GE(menu - splash, 4.0 - 1e-9) << "the splash waits 4 s";
    EXPECT_LE(menu - splash, 4.0 + 1.0 / 30 + 1e-9) << "and no longer than the frame that ends them";
    EXPECT_EQ(report.at("menu").at("currentLevel").asInt(), 1);
}

// Levels 1 to 3 of world 0 have scenes in this build; level 4 opens with their stars but has none.
static void completeFirstThree() {
    for (int p = 1; p <= 3; ++p) PlayerPrefsCustom::SetInt("LevelComplete_0_" + std::to_string(p), 4);
}

TEST_F(MenuTest, TheMapsOpenStationForALevelWithNoSceneSaysSoAndTheMapStaysUsable) {
    Game game(data_);
    completeFirstThree();
    LevelSelection::LevelNumbers[0][3] = 99;  // level 4, a scene no build has
    game.load("map_world0");
    game.run(0.5);
    // Where the station's tap collider shows, through the picker, as a finger taps it.
    const auto tapStation = [&](const std::string& name) {
        fw::GameObject* station = game.engine().find(name);
        ASSERT_NE(station, nullptr);
        const fw::Collider* collider = station->getComponentInChildren<fw::Collider>();
        ASSERT_NE(collider, nullptr);
        const fw::Camera* camera = game.engine().find("Main Camera")->getComponent<fw::Camera>();
        const fw::Vec4 world = collider->gameObject().localToWorld() * fw::Vec4(collider->shape().center, 1);
        const fw::Vec3 s = camera->worldToScreen(fw::Vec3(world), 1280, 720);
        ASSERT_NE(game.engine().pick({s.x, s.y}), nullptr);
        game.tap({s.x, s.y});
    };
    ASSERT_NO_FATAL_FAILURE(tapStation("station_4"));
    EXPECT_TRUE(game.engine().sceneLoadRequests().empty());
    EXPECT_NE(findText(game.drawn(), LocaleManager::getLiteral("NEW_LEVELS")), nullptr) << "it says so";
    EXPECT_TRUE(game.logged("has no scene"));
    game.run(3);
    EXPECT_EQ(findText(game.drawn(), LocaleManager::getLiteral("NEW_LEVELS")), nullptr) << "for a moment";
    ASSERT_NO_FATAL_FAILURE(tapStation("station_3"));
    EXPECT_TRUE(game.requested(LevelSelection::sceneName(0, 3)));
}

TEST_F(MenuTest, TheScreenMenuKeepsItsListForALevelWithNoScene) {
    Game game(data_);
    completeFirstThree();
    LevelSelection::LevelNumbers[0][3] = 99;  // level 4, a scene no build has
    game.load("ui_menu");
    game.run(1.0);
    game.key("return");  // start
    game.run(1.2);
    game.key("return");  // world 0
    game.run(1.2);
    for (int i = 0; i < 3; ++i) game.key("right");
    game.key("return");  // level 4
    game.run(1.0);
    EXPECT_TRUE(game.engine().sceneLoadRequests().empty());
    UIScreen* levels = UIController::instance ? UIController::instance->screen(EScreen::Levels) : nullptr;
    ASSERT_NE(levels, nullptr);
    EXPECT_TRUE(levels->gameObject().activeInHierarchy()) << "the list is still there";
    EXPECT_NE(findText(game.drawn(), LocaleManager::getLiteral("NEW_LEVELS")), nullptr);
    game.key("left");
    game.key("return");  // level 3, which has its scene
    EXPECT_TRUE(game.requested(LevelSelection::sceneName(0, 3)));
}

// The quit question's answers: a tick for "yes, quit" on the right of the middle, a cross for "no" on
// its left (each 0.1 H square, a button's width either side of the middle one's place); the resume
// triangle is not among them. The tick quits.
TEST_F(MenuTest, TheQuitQuestionAnswersWithATickAndACross) {
    Game game(data_);
    game.toMainScreen();
    game.run(1.1);
    const float bw = 0.1f * kH, playHeight = 0.2f * kW * 160 / 384;
    game.tap({kMargin + 0.05f * kW, kH - 0.6f * playHeight - kMargin + 0.25f * playHeight});  // Quit
    ASSERT_TRUE(game.menu().alerta_visible);
    game.frame();
    const fw::Vec2 yes{640 - bw / 2 + bw + bw / 2, 0.55f * kH + bw / 2},
        no{640 - bw / 2 - bw + bw / 2, yes.y};
    const fw::GuiDrawItem* tick = textureAt(game.drawn(), yes, "Buttons/");
    const fw::GuiDrawItem* cross = textureAt(game.drawn(), no, "Buttons/");
    ASSERT_TRUE(tick && cross);
    EXPECT_EQ(tick->texture, "Buttons/yes");
    EXPECT_EQ(cross->texture, "Buttons/no");
    EXPECT_EQ(countTexture(game.drawn(), "Buttons/play"), 0);
    game.tap(yes);
    game.frame();
    EXPECT_TRUE(game.engine().quitRequested());
}

// A press of Back shorter than a frame (12 ms: down and up arrive before the same frame) still asks
// the quit question, and a second one quits.
TEST_F(MenuTest, AQuickBackPressBetweenTwoFramesCounts) {
    Game game(data_);
    game.toMainScreen();
    game.run(1.1);
    const auto quickBack = [&] {
        game.engine().input().keyPressed("escape");
        game.engine().input().keyReleased("escape");
        game.frame();
        game.frame();
    };
    quickBack();
    EXPECT_TRUE(game.menu().alerta_visible);
    EXPECT_EQ(game.menu().alerta_text, "LEAVE_GAME");
    quickBack();
    EXPECT_TRUE(game.engine().quitRequested());
}

TEST_F(MenuTest, BackQuitsOnlyWhenTheQuitQuestionIsOnTheScreen) {
    {
        // The settings panel over the main screen: Back closes it, a second Back asks, nothing quits.
        Game game(data_);
        game.toMainScreen();
        game.run(1.1);
        game.tap(kWrench);
        ASSERT_TRUE(MainMenu::on_settings);
        game.key("escape");
        EXPECT_FALSE(MainMenu::on_settings);
        EXPECT_FALSE(game.engine().quitRequested());
        game.key("escape");
        EXPECT_FALSE(game.engine().quitRequested());
        EXPECT_NE(findText(game.drawn(), LocaleManager::getLiteral("LEAVE_GAME")), nullptr)
            << "the question is up";
        game.key("escape");
        EXPECT_TRUE(game.engine().quitRequested()) << "Back over the question it asked";
    }
    // Another alert on the screen is no quit question: Back closes it.
    MainMenu::reset();
    Game game(data_);
    game.toMainScreen();
    game.run(1.1);
    game.menu().createAlerta("NEW_LEVELS");
    game.frame();
    game.key("escape");
    EXPECT_FALSE(game.engine().quitRequested());
    EXPECT_FALSE(game.menu().alerta_visible);
    game.key("escape");
    EXPECT_FALSE(game.engine().quitRequested()) << "the question comes first";
}

TEST_F(MenuTest, ADragOfAWholeWorldIsNeverATap) {
    Game game(data_);
    MainMenu::state = MainMenu::last_state = 3;
    game.load("intro_level");
    game.run(1.2);
    // Pressed on world 0 and dragged a hair under one world: world 1 (locked) ends under the finger
    // and the carousel settles on it; neither world opens nor complains.
    const float x = 640, y = kWorldCentre.y;
    game.drag(x + kSlot - 1, x, y);
    game.run(2.0);
    EXPECT_EQ(MainMenu::state, 3);
    EXPECT_FALSE(game.menu().alerta_visible);
    game.drag(x, x + kSlot - 0.5f, y);
    game.run(2.0);
    EXPECT_EQ(MainMenu::state, 3) << "world 0 came under the finger: not opened by the drag";
    EXPECT_FALSE(game.menu().alerta_visible);
    game.tap(kWorldCentre);  // a tap still opens it
    EXPECT_EQ(MainMenu::state, 4);
}

TEST_F(MenuTest, TheSettingsPanelFitsASmallScreenAndClosesFromItsBackButton) {
    Game game(data_, 800, 480);
    game.toMainScreen();
    game.run(1.1);
    game.tap(game.menu().rect_button_info.center());
    ASSERT_TRUE(MainMenu::on_settings);
    game.frame();
    // Drawn up as 600 x 640 at y 40 on 1280 x 720: at 800 x 480 it is scaled by 0.625 (the smaller
    // of 800 / 1280 and 480 / 720) and centred across.
    const fw::GuiDrawItem* panel = nullptr;
    for (const fw::GuiDrawItem& i : game.drawn().items)
        if (i.texture == "Textures/pause_bg") panel = &i;
    ASSERT_NE(panel, nullptr);
    EXPECT_NEAR(panel->rect.width, 375, 0.5);
    EXPECT_NEAR(panel->rect.height, 400, 0.5);
    EXPECT_NEAR(panel->rect.x, (800 - 375) / 2.0, 0.5);
    EXPECT_NEAR(panel->rect.y, 25, 0.5);
    // The back button inside the screen, where a finger presses it.
    const fw::Rect back =
        game.engine().find("settingsMenu/backSettings")->getComponent<fw::UiButton>()->screenRect();
    EXPECT_LE(back.y + back.height, 480);
    EXPECT_NEAR(back.y, 25 + 520 * 0.625, 0.5);
    game.tap(back.center());
    EXPECT_FALSE(MainMenu::on_settings);
}

TEST_F(MenuTest, ComingBackFromTheMapFindsTheSettingsPanelClosed) {
    Game game(data_);
    game.toMainScreen();
    game.run(1.1);
    game.tap(kWrench);
    ASSERT_TRUE(MainMenu::on_settings);
    const fw::Rect map =
        game.engine().find("settingsMenu/mapButton")->getComponent<fw::UiButton>()->screenRect();
    game.tap(map.center());
    game.frame();
    ASSERT_EQ(game.engine().sceneName(), "map_world0");
    game.key("escape");
    game.frame();
    ASSERT_EQ(game.engine().sceneName(), "intro_level");
    game.run(0.5);
    EXPECT_FALSE(MainMenu::on_settings);
    ASSERT_TRUE(game.menu().settingsMenu);
    EXPECT_FALSE(game.menu().settingsMenu->activeSelf());
}

TEST_F(MenuTest, TheCreditsTitleHangsUnderTheLogo) {
    Game game(data_);
    game.toMainScreen();
    MainMenu::state = 10;  // the credits about to start
    game.run(1.0);
    ASSERT_EQ(MainMenu::state, 9);
    game.run(5.2);                      // each entry stays five seconds
    ASSERT_EQ(game.menu().current, 1);  // "Game design": a title with names under it
    const fw::GuiDrawItem* logo = nullptr;
    for (const fw::GuiDrawItem& i : game.drawn().items)
        if (i.texture == "Buttons/logo_fw") logo = &i;
    ASSERT_NE(logo, nullptr);
    const fw::GuiDrawItem* title = findText(game.drawn(), LocaleManager::getLiteral("GAME_DESIGN"));
    ASSERT_NE(title, nullptr);
    // The logo's box spans 0.1 H to 0.1 H + 0.2 W; the title's letters start below it.
    EXPECT_NEAR(logo->rect.y + logo->rect.height, 0.1f * kH + 0.2f * kW, 0.5f);
    EXPECT_GE(title->textRect.y * title->scale, logo->rect.y + logo->rect.height);
    const fw::GuiDrawItem* names = findText(game.drawn(), "Idoia Arrieta\nTomás Velarde");
    ASSERT_NE(names, nullptr);
    EXPECT_GE(names->textRect.y * names->scale, (title->textRect.y + title->textRect.height) * title->scale);
    EXPECT_LE((names->textRect.y + names->textRect.height) * names->scale, kH);
}

TEST_F(MenuTest, GermanWorldNamesAreNeverBrokenInsideAWord) {
    Game game(data_);
    game.runtime().preferences().setString("LANGUAGE", "de");
    MainMenu::state = MainMenu::last_state = 3;
    game.load("intro_level");
    game.run(1.2);
    ASSERT_NE(game.runtime().text(), nullptr);
    int checked = 0;
    for (int n = 1; n <= 7; ++n) {
        const std::string name = LocaleManager::getLiteral("NAME_WORLD_" + std::to_string(n));
        const fw::GuiDrawItem* item = nullptr;
        for (const fw::GuiDrawItem& i : game.drawn().items)
            if (i.text == name && i.kind == fw::GuiItemKind::Label) item = &i;
        if (!item) continue;  // off the screen
        ++checked;
        // Each word laid out on its own, in the label's style without wrapping, fits the box.
        fw::TextStyle style = item->textStyle();
        style.wrapWidth = 0;
        std::istringstream words(name);
        for (std::string word; words >> word;)
            EXPECT_LE(game.runtime().text()->layout(word, style).widestLine, item->contentRect.width)
                << name << ": " << word;
    }
    EXPECT_GE(checked, 2) << "the carousel shows two worlds at least";
    EXPECT_EQ(LocaleManager::getLiteral("NAME_WORLD_1"), "Industriezeitalter");
}

// On the map no sign's ink runs into another's: far off, a station's name and the star number on its
// board came together. Read from the draw list, each text measured as the text engine lays it out.
TEST_F(MenuTest, TheMapsSignsDoNotOverlap) {
    Game game(data_);
    game.load("map_world0");
    game.run(0.5);
    ASSERT_NE(game.runtime().text(), nullptr);
    std::vector<std::pair<std::string, fw::Rect>> inks;
    for (const fw::GuiDrawItem& i : game.drawn().items) {
        if (i.kind != fw::GuiItemKind::Label || i.text.empty()) continue;
        const fw::TextLayout& laid = game.runtime().text()->layout(i.text, i.textStyle());
        // Centred in its box: the ink is the widest line's width about the box's middle.
        const fw::Vec2 c = i.rect.center();
        inks.push_back(
            {i.text, {c.x - laid.widestLine / 2, c.y - laid.height / 2, laid.widestLine, laid.height}});
    }
    ASSERT_GE(inks.size(), 24u) << "the names of 24 stations and their boards' numbers";
    const auto overlap = [](const fw::Rect& a, const fw::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    for (std::size_t i = 0; i < inks.size(); ++i)
        for (std::size_t j = i + 1; j < inks.size(); ++j)
            EXPECT_FALSE(overlap(inks[i].second, inks[j].second))
                << inks[i].first << " and " << inks[j].first;
}

TEST_F(MenuTest, TheMapsBoardsShowAStarAndItsBackButtonLeads) {
    Game game(data_);
    game.load("map_world0");
    game.run(0.5);
    // Every board on the screen with a number of stars has a star picture beside it, right of the
    // number and level with it.
    int boards = 0;
    for (const fw::GuiDrawItem& number : game.drawn().items) {
        if (number.kind != fw::GuiItemKind::Label || number.text.empty() ||
            number.text.find_first_not_of("0123456789") != std::string::npos)
            continue;
        ++boards;
        bool star = false;
        for (const fw::GuiDrawItem& i : game.drawn().items)
            star = star || (i.texture == "Buttons/star" && i.rect.center().x > number.rect.center().x &&
                            std::abs(i.rect.center().y - number.rect.center().y) < i.rect.height);
        EXPECT_TRUE(star) << number.text;
    }
    EXPECT_GE(boards, 1);
    // The back button in the lower-left corner, where the menu has its own: back to the menu.
    bool back = false;
    for (const fw::GuiDrawItem& i : game.drawn().items) back = back || i.texture == "Buttons/back";
    ASSERT_TRUE(back);
    game.tap(kBack);
    EXPECT_TRUE(game.requested("intro_level"));
}

TEST_F(MenuTest, TheScreensSlideTheWayTheyGo) {
    // Smoothstep over the first half second: e = 3 u^2 - 2 u^3 with u = 2 t.
    const auto eased = [](float t) {
        const float u = std::clamp(2 * t, 0.0f, 1.0f);
        return 3 * u * u - 2 * u * u * u;
    };
    const auto find = [](const fw::GuiDrawList& list, const std::string& texture) -> const fw::GuiDrawItem* {
        for (const fw::GuiDrawItem& i : list.items)
            if (i.texture == texture) return &i;
        return nullptr;
    };
    Game game(data_);
    game.toMainScreen();
    game.run(1.1);
    const fw::GuiDrawItem* logo = find(game.drawn(), "Buttons/logo_fw");
    ASSERT_NE(logo, nullptr);
    const float logoAt = logo->rect.x;
    // Play: the main screen leaves to the left.
    game.tap(kPlay);
    ASSERT_EQ(MainMenu::state, 3);
    game.run(0.2);
    float t = static_cast<float>(game.engine().time().realtimeSinceStartup()) - MainMenu::time_start;
    ASSERT_LT(t, 0.5f);
    logo = find(game.drawn(), "Buttons/logo_fw");
    ASSERT_NE(logo, nullptr);
    EXPECT_NEAR(logo->rect.x, logoAt - eased(t) * kW, 1);
    EXPECT_LT(logo->rect.x, logoAt - 100) << "to the left";
    // Back: the carousel leaves to the right, by the same easing.
    game.run(1.0);
    const std::string world0 = "Worlds/" + LevelSelection::LevelButton[0];
    game.tap(kBack);
    ASSERT_EQ(MainMenu::state, 2);
    std::vector<std::pair<float, float>> seen;  // (t, x of world 0)
    for (int i = 0; i < 8; ++i) {
        game.frame();
        t = static_cast<float>(game.engine().time().realtimeSinceStartup()) - MainMenu::time_start;
        if (t >= 0.5f) break;
        if (const fw::GuiDrawItem* world = find(game.drawn(), world0)) seen.emplace_back(t, world->rect.x);
    }
    ASSERT_GE(seen.size(), 3u);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        const float moved = seen[i].second - seen[0].second;
        EXPECT_GT(moved, 0) << "to the right";
        EXPECT_NEAR(moved, (eased(seen[i].first) - eased(seen[0].first)) * kW, 1);
    }
}

TEST_F(MenuTest, ALevelOpensBehindAFadeToBlackOfOneSecond) {
    Game game(data_);
    MainMenu::state = MainMenu::last_state = 4;
    game.load("intro_level");
    game.run(1.2);
    game.tap(levelCentre(1));
    ASSERT_EQ(game.menu().next_level, 1);
    for (int i = 0; i < 3; ++i) {
        game.run(0.25);
        const float t =
            static_cast<float>(game.engine().time().realtimeSinceStartup()) - game.menu().next_level_time;
        const fw::GuiDrawItem* veil = nullptr;
        for (const fw::GuiDrawItem& item : game.drawn().items)
            if (item.texture == "Textures/korvane") veil = &item;
        ASSERT_NE(veil, nullptr);
        EXPECT_EQ(veil->rect, (fw::Rect{0, 0, kW, kH})) << "over the whole screen";
        EXPECT_NEAR(veil->imageColor.a, std::min(t, 1.0f), 1.0f / 30) << "at " << t;
        EXPECT_EQ(veil->imageColor.r, 0);
        EXPECT_FALSE(game.requested("level_industrial_intro")) << "not before the screen is black";
    }
    game.run(0.4);
    EXPECT_TRUE(game.requested("level_industrial_intro")) << "level 1 of world 0: its opening story";
}

TEST_F(MenuTest, TheMusicButtonMutesAndUnmutesTheMenusMusic) {
    Game game(data_);
    game.toMainScreen();
    auto* music = game.menu().getComponent<fw::AudioSourceComponent>();
    ASSERT_NE(music, nullptr);
    const float volume = music->volume;
    ASSERT_GT(volume, 0);
    game.run(0.5);
    EXPECT_TRUE(music->isPlaying());
    game.tap(kWrench);
    const fw::Rect button =
        game.engine().find("settingsMenu/muteMusicButton")->getComponent<fw::UiButton>()->screenRect();
    game.tap(button.center());
    EXPECT_EQ(game.runtime().preferences().getInt("MUSIC_MUTE"), 2);
    EXPECT_FALSE(SoundManager::getMusicEnabled(game.engine()));
    EXPECT_EQ(music->volume, 0) << "muted";
    game.tap(button.center());
    EXPECT_EQ(game.runtime().preferences().getInt("MUSIC_MUTE"), 1);
    EXPECT_TRUE(SoundManager::getMusicEnabled(game.engine()));
    EXPECT_EQ(music->volume, volume) << "back at the scene's own volume";
    EXPECT_TRUE(music->isPlaying());

    // Muted, the menu opens silent; unmuting starts the music.
    game.tap(button.center());
    game.load("intro_level");
    game.run(1.0);
    music = game.menu().getComponent<fw::AudioSourceComponent>();
    EXPECT_FALSE(music->isPlaying()) << "a muted menu starts no music";
    MainMenu::state = 2;
    game.run(1.1);
    game.tap(kWrench);
    ASSERT_TRUE(MainMenu::on_settings);
    game.tap(button.center());
    EXPECT_TRUE(SoundManager::getMusicEnabled(game.engine()));
    EXPECT_TRUE(music->isPlaying());
}
