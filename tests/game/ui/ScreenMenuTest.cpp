// The screen-based menu from its scene and templates: screen timing, the world and level lists with
// their unlocking, loading a level, pointer and keyboard focus, read from the GUI's draw list.

#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/gui/GuiComponents.hpp"
#include "engine/gui/UiButton.hpp"
#include "engine/gui/UiImage.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureStore.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneFiles.hpp"
#include "game/crosspromo/CrosspromoComponents.hpp"
#include "game/progress/LevelSelection.hpp"
#include "game/progress/PlayerPrefsCustom.hpp"
#include "game/services/LocaleManager.hpp"
#include "game/ui/UIComponents.hpp"
#include "game/ui/UIController.hpp"
#include "game/ui/UILevels.hpp"
#include "game/ui/UIWorlds.hpp"

#include "../ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Drives the real menu scene headlessly through a fixture that owns an engine, a GUI and a
// preference store in a scratch folder. The tests write progress into the store, open the scene,
// step frames of fixed length, and act through taps, keys or direct calls on the controller and
// its screens. Results are read back from the screen objects, the GUI's draw list, the log and the
// engine's scene load requests. Progress must be stored before the scene is opened, and the
// accessors need an opened scene because they dereference the controller's static instance.
class ScreenMenu : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 30;
    std::filesystem::path folder = scratchFolder("screenmenu");
    fw::ComponentRegistry registry;
    std::unique_ptr<fw::SceneFiles> scenes;
    // Members are destroyed in reverse order, so the engine goes before the registry and scene
    // files it reads from. The texture store, GUI and preference store are declared after it and
    // go first, which is why the destructor detaches the two stores from the engine.
    fw::Engine engine;
    fw::TextureStore textures{engine.log(), {FERROWICK_GENERATED_DIR, FERROWICK_ASSET_DIR}};
    fw::Gui gui{engine};
    std::unique_ptr<fw::PreferenceStore> store;
    PlayerPrefsCustom::Attachment attachment;

    ScreenMenu() {
        // Only the echo is turned off; the lines are still collected, and logged() searches them.
        engine.log().setEcho(false);
        fw::registerRenderComponents(registry);
        fw::registerGuiComponents(registry);
        registerUIComponents(registry);
        registerCrosspromoComponents(registry);  // the scene carries the banner panel
        scenes = std::make_unique<fw::SceneFiles>(FERROWICK_ASSET_DIR, registry);
        engine.setSceneSource(scenes.get());
        engine.setTextures(&textures);
        store = std::make_unique<fw::PreferenceStore>(folder / "prefs.sqlite", engine.log());
        engine.setPreferences(store.get());
        attachment = PlayerPrefsCustom::attach(*store, engine.log(), folder);
        // The level selection and the locale are static and would carry over from an earlier test
        // in the same process, so they are reset here as well as in the destructor.
        LevelSelection::reset();
        LocaleManager::reset();
        // A small table of its own keeps the expected texts independent of the shipped
        // translations. Tests look for "Iron Age", "First steps" and "Stars" in the draw list.
        LocaleManager::loadTSVLocale("en",
                                     "KEY\ten\nUI_START\tStart\nUI_BACK\tBack\nNAME_WORLD_1\tIron Age\n"
                                     "0 - 1\tFirst steps\nUI_TOTAL_STARS\tStars\n",
                                     false);
    }
    ~ScreenMenu() override {
        // The scene is cleared first, while the preferences, textures and static state its
        // components may use are still in place.
        engine.clear();
        attachment = {};
        PlayerPrefsCustom::reset();
        LevelSelection::reset();
        LocaleManager::reset();
        engine.setPreferences(nullptr);
        engine.setTextures(nullptr);
    }

    // A failed ASSERT leaves only this helper, not the calling test. The one frame run here counts
    // towards any timing measured afterwards.
    void open() {
        ASSERT_TRUE(engine.loadSceneNow("ui_menu"));
        frame();
    }
    void frame() { engine.frame(kStep); }
    void frames(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so a product just below a whole number
        // loses none: 0.7 s gives 21 frames and 0.4 s gives 12.
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) frame();
    }
    UIController& controller() { return *UIController::instance; }
    UIScreen& screen(EScreen sc) { return *controller().screen(sc); }
    bool active(EScreen sc) { return screen(sc).gameObject().activeSelf(); }
    bool logged(const std::string& part) {
        for (const fw::LogLine& l : engine.log().lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }

    // A press and release at the middle of the widget, as the player taps it.
    void tap(const fw::UiWidget& widget) {
        const fw::Vec2 at = widget.screenRect().center();
        // Press and release fall in separate frames, so the GUI sees the pointer down in one
        // update and up in the next.
        engine.input().pointerPressed(at);
        frame();
        engine.input().pointerReleased(at);
        frame();
    }
    void key(const std::string& name) {
        engine.input().keyPressed(name);
        frame();
        engine.input().keyReleased(name);
        frame();
    }
    // The whole text of an item has to match, so a label joined from several parts must be asked
    // for in its joined form, as with "Stars 15".
    const fw::GuiDrawItem* drawn(const std::string& text) const {
        for (const fw::GuiDrawItem& item : gui.drawList().items)
            if (item.text == text) return &item;
        return nullptr;
    }
    // The cast is unchecked and relies on the scene having a UIWorlds under this screen id;
    // levels() relies on the same for UILevels.
    UIWorlds& worlds() { return static_cast<UIWorlds&>(screen(EScreen::Worlds)); }
    UILevels& levels() { return static_cast<UILevels&>(screen(EScreen::Levels)); }
};

TEST_F(ScreenMenu, ScreensPlayInHalfASecondAfterShowingAndGoHalfASecondAfterHiding) {
    open();
    ASSERT_NE(UIController::instance, nullptr);
    EXPECT_EQ(controller().screens.size(), 5u);
    EXPECT_TRUE(active(EScreen::Main));
    for (EScreen sc : {EScreen::Loading, EScreen::Worlds, EScreen::Levels, EScreen::HUD})
        EXPECT_FALSE(active(sc));
    // Shown in the first frame: "In" is due 0.5 s of game time later.
    struct Sample {
        double at;
        const char* trigger;
    } samples[] = {{0.3, ""}, {0.45, ""}, {0.55, "In"}};
    // Starts at one step because open() has already run a frame. The samples land on either side
    // of the half second: 0.45 is reached after 14 frames (0.467 s) and 0.55 after 17 (0.567 s).
    double t = kStep;
    for (const Sample& s : samples) {
        while (t < s.at) {
            frame();
            t += kStep;
        }
        EXPECT_EQ(screen(EScreen::Main).lastTrigger(), s.trigger) << s.at;
    }
    EXPECT_TRUE(screen(EScreen::Main).AnimScreenParent()->isPlaying("In"));

    controller().HideScreen(EScreen::Main);
    EXPECT_EQ(screen(EScreen::Main).lastTrigger(), "Out") << "at once";
    // 12 frames, or 0.4 s, leave the screen active; the 6 that follow bring it to 0.6 s, past the
    // half second.
    frames(0.4);
    EXPECT_TRUE(active(EScreen::Main));
    frames(0.2);
    EXPECT_FALSE(active(EScreen::Main));
}

TEST_F(ScreenMenu, ShowingAgainCancelsAPendingHide) {
    open();
    frames(1.0);
    controller().HideScreen(EScreen::Main);
    frames(0.2);
    controller().ShowScreen(EScreen::Main);
    // Runs well past the moment the first hide was due, so a hide still pending would have
    // switched the screen off by now.
    frames(1);
    EXPECT_TRUE(active(EScreen::Main));
    EXPECT_EQ(screen(EScreen::Main).lastTrigger(), "In");
}

TEST_F(ScreenMenu, StartLeadsToTheWorldsWhereOnlyOpenWorldsCanBeChosen) {
    // A world opens when level 24 of the world before it has a stored result; level 23 is not
    // enough. Only the direct predecessor counts: in the last case world 4 is open through
    // LevelComplete_3_24 although world 3 is closed.
    struct Case {
        std::vector<std::pair<std::string, int>> stored;
        std::vector<bool> open;
    } cases[] = {
        {{}, {true, false, false, false, false, false, false}},
        {{{"LevelComplete_0_23", 4}}, {true, false, false, false, false, false, false}},
        {{{"LevelComplete_0_24", 1}}, {true, true, false, false, false, false, false}},
        {{{"LevelComplete_0_24", 1}, {"LevelComplete_1_24", 2}, {"LevelComplete_3_24", 1}},
         {true, true, true, false, true, false, false}},
    };
    for (const Case& c : cases) {
        // The controller outlives a scene reload, so without this the menu of the previous case
        // would stay and its lists would not be built from the new progress.
        engine.clear();
        store->deleteAll();
        for (const auto& [k, v] : c.stored) store->setInt(k, v);
        open();
        frames(1.0);
        tap(*screen(EScreen::Main).gameObject().findChild("start")->getComponent<fw::UiButton>());
        frames(0.7);
        EXPECT_FALSE(active(EScreen::Main));
        ASSERT_TRUE(active(EScreen::Worlds));
        ASSERT_EQ(worlds().uiWorldList.size(), 7u);
        for (std::size_t i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            const UIWorldBox& box = *worlds().uiWorldList[i];
            EXPECT_EQ(box.worldID, static_cast<int>(i));
            EXPECT_EQ(box.thisButton->interactable, c.open[i]);
            // World ids count from 0 but picture names from 1: box 1 shows "Worlds/NAME_WORLD_2"
            // when open, and the same name with "_DISABLED" when closed.
            EXPECT_EQ(box.worldImage->shownTexture()->name(),
                      "Worlds/NAME_WORLD_" + std::to_string(i + 1) + (c.open[i] ? "" : "_DISABLED"));
        }
        EXPECT_NE(drawn("Iron Age"), nullptr) << "the world's translated name is shown";
    }
}

TEST_F(ScreenMenu, TheKeyboardFocusWalksTheMenu) {
    // Opens world 1, so the second box can be chosen when the focus moves right.
    store->setInt("LevelComplete_0_24", 1);
    open();
    frames(1.0);
    fw::UiFocus& focus = *controller().eventSystem;
    EXPECT_EQ(focus.selected()->name(), "start");
    key("return");
    frames(0.7);
    ASSERT_TRUE(active(EScreen::Worlds));
    EXPECT_EQ(focus.selected(), &worlds().uiWorldList[0]->gameObject()) << "the first box has the focus";
    key("right");
    EXPECT_EQ(focus.selected(), &worlds().uiWorldList[1]->gameObject());
    key("return");
    frames(0.7);
    ASSERT_TRUE(active(EScreen::Levels));
    EXPECT_EQ(levels().currentWorld, 1);
    EXPECT_EQ(focus.selected(), &levels().uiLevelList[0]->gameObject());
    key("return");
    // World 1's first level is in the build: the choice loads its scene.
    ASSERT_FALSE(engine.sceneLoadRequests().empty());
    EXPECT_EQ(engine.sceneLoadRequests().back(), "level_farwest_01");
}

TEST_F(ScreenMenu, ALevelButtonLoadsItsScene) {
    struct Case {
        int world, button;
        const char* scene;
        bool inBuild;  // the scene has arrived; the others are refused and named in the log
    } cases[] = {{2, 1, "level_modern_01", true},
                 {0, 3, "level_industrial_04", true},
                 {3, 1, "future_level_99", false}};
    for (const Case& c : cases) {
        // A catalogue that names a scene no build has (as while a world's levels are being made).
        LevelSelection::LevelNumbers[3][0] = 99;
        engine.clear();
        store->deleteAll();
        // Every level complete with 3 stars: all of them can be chosen.
        for (int p = 1; p <= 24; ++p)
            store->setInt("LevelComplete_" + std::to_string(c.world) + "_" + std::to_string(p), 4);
        open();
        // Goes straight to the level list of this 0-based world without tapping a box, so whether
        // the world is unlocked plays no part.
        worlds().Next(c.world);
        frames(1.0);
        const UILevelBox& box = *levels().uiLevelList[static_cast<std::size_t>(c.button - 1)];
        // Counted before the tap, so a refusal shows as no growth whatever requests are already
        // listed.
        const std::size_t loads = engine.sceneLoadRequests().size();
        tap(*box.thisButton);
        if (!c.inBuild) {
            EXPECT_EQ(engine.sceneLoadRequests().size(), loads) << c.scene;
            EXPECT_TRUE(logged("has no scene '" + std::string(c.scene) + "'")) << c.scene;
            continue;
        }
        ASSERT_FALSE(engine.sceneLoadRequests().empty());
        EXPECT_EQ(engine.sceneLoadRequests().back(), c.scene);
        EXPECT_EQ(LevelSelection::currentWorld, c.world);
        // The selection keeps the button's position, not the number in the scene's name: button 3
        // of world 0 loads level_industrial_04 but leaves 3 here.
        EXPECT_EQ(LevelSelection::currentLevel, c.button);
    }
}

TEST_F(ScreenMenu, LevelsOpenByTheStarsRuleOfTheMainMenu) {
    struct Case {
        const char* what;
        // A stored value is the stars plus one: 1 means done with no star, 4 means three stars,
        // and a missing entry means not done.
        std::vector<int> values;  // positions 1.. of world 0
        int k;                    // 0-based level asked about
        bool choosable;
    } cases[] = {
        {"the first level", {}, 0, true},
        {"the second before the first is done", {}, 1, false},
        {"the second after the first", {1}, 1, true},
        {"level 6 with 10 stars before it", {3, 3, 3, 3, 3}, 5, false},
        {"level 6 with 12 stars before it", {4, 4, 4, 3, 3}, 5, true},
        {"level 6 done whatever the stars", {1, 1, 1, 1, 1, 1}, 5, true},
        {"level 7 after level 6", {4, 4, 4, 3, 3, 1}, 6, true},
        {"level 12 with 27 stars", {4, 4, 4, 4, 4, 4, 4, 4, 4, 1, 1}, 11, false},
        {"level 12 with 30 stars", {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 1}, 11, true},
        {"level 24 needs 56", std::vector<int>(23, 3), 23, false},
        {"level 24 with 69", std::vector<int>(23, 4), 23, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->deleteAll();
        for (std::size_t p = 0; p < c.values.size(); ++p)
            store->setInt("LevelComplete_0_" + std::to_string(p + 1), c.values[p]);
        // Asked without a scene, since the rule reads only stored progress. For level 12, nine 4s
        // and two 1s make 27 stars and keep it closed; ten 4s and a 1 make 30 and open it.
        EXPECT_EQ(UILevels::isLevelChoosable(0, c.k), c.choosable);
    }
    // The list shows it: the "_Complete" picture and a button that reacts.
    store->deleteAll();
    // Five levels with three stars each give the 15 expected below. That opens level 6, while
    // level 7 stays closed because level 6 is not done.
    for (int p = 1; p <= 5; ++p) store->setInt("LevelComplete_0_" + std::to_string(p), 4);
    open();
    worlds().Next(0);
    frames(1.0);
    ASSERT_EQ(levels().uiLevelList.size(), 24u);
    const UILevelBox& sixth = *levels().uiLevelList[5];
    const UILevelBox& seventh = *levels().uiLevelList[6];
    EXPECT_TRUE(sixth.thisButton->interactable);
    // Level 6 has no result yet still shows "_Complete": the picture follows whether the level can
    // be chosen, not whether it was finished.
    EXPECT_EQ(sixth.levelImage->shownTexture()->name(), "Levels/World_0/Level_0-6_Complete");
    EXPECT_FALSE(seventh.thisButton->interactable);
    EXPECT_EQ(seventh.levelImage->shownTexture()->name(), "Levels/World_0/Level_0-7");
    EXPECT_EQ(levels().totalEarnedStars, 15);
    EXPECT_NE(drawn("Stars 15"), nullptr);
    EXPECT_NE(drawn("First steps"), nullptr);
    // A tap on a level that cannot be chosen does nothing.
    tap(*seventh.thisButton);
    EXPECT_TRUE(engine.sceneLoadRequests().empty());
}

TEST_F(ScreenMenu, BackFromTheLevelsRemovesTheirBoxes) {
    open();
    worlds().Next(0);
    frames(1.0);
    ASSERT_EQ(levels().uiLevelList.size(), 24u);
    // A copy of the references, because the screen empties its own list; each one tests false once
    // its box is destroyed.
    std::vector<fw::Ref<UILevelBox>> boxes = levels().uiLevelList;
    tap(*levels().backButton);
    frames(0.7);
    EXPECT_TRUE(levels().uiLevelList.empty());
    for (const auto& box : boxes) EXPECT_FALSE(box) << "destroyed";
    EXPECT_FALSE(active(EScreen::Levels));
    EXPECT_TRUE(active(EScreen::Worlds));
    // Opening the list again makes a fresh set.
    worlds().Next(0);
    frames(1.0);
    EXPECT_EQ(levels().uiLevelList.size(), 24u);
}

TEST_F(ScreenMenu, TotalStarsCountEveryWorldWhateverTheForm) {
    store->setInt("LevelComplete_0_1", 4);
    store->setInt("LevelComplete_3_24", 2);
    store->setInt("LevelComplete_6_7", 1);
    // The preference table writes progress as text.
    store->setString("LevelComplete_2_5", "3");
    // Each stored value counts one less than itself, so 4, 2, 1 and the text "3" give 3, 1, 0 and
    // 2 stars.
    EXPECT_EQ(UIScreen::CountTotalEarnedStars(5), 3 + 1 + 0 + 2);
}

TEST_F(ScreenMenu, ItsScreensAndFocusOutliveReloadsThatMakeNoSecondMenu) {
    open();
    frames(1.0);
    // Plain pointers kept to compare identity after the reloads; an equal replacement object would
    // not pass.
    UIController* first = UIController::instance;
    fw::UiFocus* focus = first->eventSystem.get();
    key("return");  // start: the worlds
    frames(0.7);
    ASSERT_TRUE(active(EScreen::Worlds));
    // The same scene is loaded twice, so the surviving menu is also checked after it has already
    // met one reload.
    for (const char* scene : {"ui_menu", "ui_menu"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine.loadSceneNow(scene));
        frames(0.5);
        EXPECT_EQ(UIController::instance, first) << "the same controller";
        // Counts across the whole engine, so a second controller brought in by the reloaded scene
        // would show up even though the static instance is unchanged.
        EXPECT_EQ(engine.findObjectsOfType<UIController>().size(), 1u);
        EXPECT_EQ(engine.findObjectsOfType<fw::UiFocus>().size(), 1u);
        ASSERT_TRUE(first->eventSystem);
        EXPECT_EQ(first->eventSystem.get(), focus);
        ASSERT_NE(first->screen(EScreen::Worlds), nullptr) << "its screens are still there";
        EXPECT_TRUE(active(EScreen::Worlds));
    }
    // And still played with the keys: Return on the focused world opens its levels.
    key("return");
    frames(0.7);
    EXPECT_TRUE(active(EScreen::Levels));
}

}  // namespace
