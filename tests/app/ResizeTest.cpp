// The window's size is followed: the menu and a level lay themselves out again when the window is
// resized, and the level camera widens its view on a narrower screen. Once through the headless
// twin, once through a real SDL window resized under the X server (scripts/xvfb-test).

#include "KeepLibrariesLoaded.hpp"
#include "app/GameRuntime.hpp"
#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/platform/HeadlessWindow.hpp"
#include "engine/platform/SdlWindow.hpp"
#include "engine/render/Camera.hpp"
#include "game/level/SemaforoClicker.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/menu/MainMenu.hpp"
#include "game/progress/LevelSelection.hpp"
#include "game/services/SoundManager.hpp"
#include "game/startup/TapjoySingleton.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Either window, with the one call the test needs: a new size, as the user drags it.
struct TestWindow {
    fw::Window* window = nullptr;
    std::function<void(int, int)> resize;
};

class ResizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = std::filesystem::path(::testing::TempDir()) /
                ("ferrowick-resize-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(data_);
        MainMenu::reset();
        LevelSelection::reset();
        TapjoySingleton::reset();
        SoundManager::reset();
        runtime_ = std::make_unique<GameRuntime>(RuntimeOptions{GameRuntime::defaultAssets(), {}, data_, 0});
    }
    void TearDown() override {
        if (runtime_) runtime_->engine().setWindow(nullptr);
        runtime_.reset();
        std::filesystem::remove_all(data_);
        MainMenu::reset();
    }

    fw::Engine& engine() { return runtime_->engine(); }
    void frame() {
        if (window_.window) window_.window->pollEvents(engine().input());
        runtime_->frame(1.0 / 30);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void use(TestWindow window) {
        window_ = std::move(window);
        engine().setWindow(window_.window);
    }
    void resize(int w, int h) {
        window_.resize(w, h);
        frame();
        ASSERT_EQ(engine().screenWidth(), w);
        ASSERT_EQ(engine().screenHeight(), h);
        frame();  // the first pass at the new size has been drawn
    }
    const fw::GuiDrawItem* picture(const std::string& name) {
        for (const fw::GuiDrawItem& item : runtime_->gui().drawList().items)
            if (item.texture == name) return &item;
        return nullptr;
    }
    // The last item that shows `text` (a button's label comes after its fill).
    const fw::GuiDrawItem* label(const std::string& text) {
        const fw::GuiDrawItem* found = nullptr;
        for (const fw::GuiDrawItem& item : runtime_->gui().drawList().items)
            if (item.text == text) found = &item;
        return found;
    }
    void tap(fw::Vec2 at) {
        engine().input().pointerPressed(at);
        frame();
        engine().input().pointerReleased(at);
        frame();
    }
    // Every text drawn has its ink on the screen.
    void expectEveryTextOnTheScreen() {
        const float w = static_cast<float>(engine().screenWidth()),
                    h = static_cast<float>(engine().screenHeight());
        for (const fw::GuiDrawItem& item : runtime_->gui().drawList().items) {
            if (item.text.empty() || item.inkRect.width <= 0) continue;
            const fw::Rect ink = fw::transformedBounds(item.matrix, item.inkRect);
            SCOPED_TRACE(item.text);
            EXPECT_GE(ink.x, -0.5f);
            EXPECT_GE(ink.y, -0.5f);
            EXPECT_LE(ink.xMax(), w + 0.5f);
            EXPECT_LE(ink.yMax(), h + 0.5f);
        }
    }
    // `drawn` is `designed` (laid out for 1280 x 720) as it shows on a w x h screen: as large as the
    // designed screen fits, centred.
    static void expectFitted(const fw::Rect& drawn, const fw::Rect& designed, float w, float h) {
        const float s = std::min(w / 1280, h / 720);
        const float x0 = (w - 1280 * s) / 2, y0 = (h - 720 * s) / 2;
        EXPECT_NEAR(drawn.x, x0 + designed.x * s, 0.5f);
        EXPECT_NEAR(drawn.y, y0 + designed.y * s, 0.5f);
        EXPECT_NEAR(drawn.width, designed.width * s, 0.5f);
        EXPECT_NEAR(drawn.height, designed.height * s, 0.5f);
    }

    // The main screen's wrench and Play button at w x h, by the menu's rules: the wrench a square of
    // 0.1 h in the bottom-right corner, 0.015 h from both edges; Play 0.2 w wide, centred.
    void expectMenuLaidOutFor(float w, float h) {
        SCOPED_TRACE(std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h)));
        const fw::GuiDrawItem* wrench = picture("Buttons/wrench");
        ASSERT_NE(wrench, nullptr);
        const float b = 0.1f * h, m = 0.015f * h;
        EXPECT_NEAR(wrench->rect.x, w - m - b, 0.5f);
        EXPECT_NEAR(wrench->rect.y, h - m - b, 0.5f);
        EXPECT_NEAR(wrench->rect.width, b, 0.5f);
        EXPECT_LE(wrench->rect.x + wrench->rect.width, w);
        const fw::GuiDrawItem* play = picture("Buttons/playbg");
        ASSERT_NE(play, nullptr);
        EXPECT_NEAR(play->rect.width, 0.2f * w, 0.5f);
        EXPECT_NEAR(play->rect.x + play->rect.width / 2, w / 2, 1.0f);
    }

    // The pause panel at w x h: 0.4 w wide from 0.3 w, its resume button at 0.46 w, 0.47 h; and the
    // camera's field of view for that aspect.
    void expectPausedLevelLaidOutFor(float w, float h, float fieldOfView) {
        SCOPED_TRACE(std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h)));
        const fw::GuiDrawItem* panel = picture("Textures/pause_bg");
        ASSERT_NE(panel, nullptr);
        EXPECT_NEAR(panel->rect.x, 0.3f * w, 0.5f);
        EXPECT_NEAR(panel->rect.width, 0.4f * w, 0.5f);
        EXPECT_LE(panel->rect.y + panel->rect.height, h);
        const fw::GuiDrawItem* resume = picture("Buttons/play");
        ASSERT_NE(resume, nullptr);
        EXPECT_NEAR(resume->rect.x, 0.46f * w, 0.5f);
        EXPECT_NEAR(resume->rect.y, 0.47f * h, 0.5f);
        EXPECT_NEAR(resume->rect.width, 0.08f * w, 0.5f);
        fw::GameObject* cameraObject = engine().find("Main Camera");
        ASSERT_NE(cameraObject, nullptr);
        const fw::Camera* camera = cameraObject->getComponent<fw::Camera>();
        ASSERT_NE(camera, nullptr);
        EXPECT_NEAR(camera->fieldOfView, fieldOfView, 1e-3);
    }

    void menuFollowsTheWindow() {
        ASSERT_TRUE(engine().loadSceneNow("intro_level"));
        MainMenu::state = 2;  // the main screen
        frames(3);
        expectMenuLaidOutFor(1280, 720);
        resize(720, 720);
        expectMenuLaidOutFor(720, 720);
        resize(1280, 720);
        expectMenuLaidOutFor(1280, 720);
    }

    void levelFollowsTheWindow() {
        ASSERT_TRUE(engine().loadSceneNow("level_demo1"));
        frames(3);
        // Hold to start, then the back key pauses.
        engine().input().pointerPressed({640, 360});
        frames(3);
        engine().input().pointerReleased({640, 360});
        frames(3);
        ASSERT_EQ(WorldUpdater::state, 1);
        engine().input().keyPressed("escape");
        frame();
        engine().input().keyReleased("escape");
        frames(2);
        ASSERT_EQ(WorldUpdater::state, 2);
        // 14 degrees at 16:9, 18 at 4:3.
        expectPausedLevelLaidOutFor(1280, 720, 14);
        resize(960, 720);
        expectPausedLevelLaidOutFor(960, 720, 18);
        resize(1280, 720);
        expectPausedLevelLaidOutFor(1280, 720, 14);
    }

    // The map keeps its width on a narrower screen: every station's sign stays on it, the back
    // button stays in its corner, and a tap on a station (through the camera's ray, as the window
    // gives it) starts its level.
    void mapFollowsTheWindow() {
        ASSERT_TRUE(engine().loadSceneNow("map_world0"));
        frames(3);
        const fw::Camera* camera = engine().find("Main Camera")->getComponent<fw::Camera>();
        std::vector<float> across16to9;
        for (const auto& [w, h] :
             {std::pair{1280, 720}, std::pair{960, 720}, std::pair{800, 600}, std::pair{1280, 720}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            if (w != engine().screenWidth() || h != engine().screenHeight()) resize(w, h);
            expectEveryTextOnTheScreen();
            int signs = 0;
            for (const fw::GuiDrawItem& item : runtime_->gui().drawList().items)
                if (item.text.rfind("Level ", 0) == 0) ++signs;
            EXPECT_EQ(signs, 24);
            // Each station across the screen where the map, framed for 16:9, puts it.
            for (int n = 1; n <= 24; ++n) {
                const fw::Vec3 s =
                    camera->worldToScreen(engine().find("station_" + std::to_string(n))->position(), w, h);
                const float across = s.x / static_cast<float>(w);
                if (w == 1280 && across16to9.size() < 24) across16to9.push_back(across);
                EXPECT_NEAR(across, across16to9[static_cast<std::size_t>(n - 1)], 0.005f) << "station " << n;
            }
            const fw::GuiDrawItem* back = picture("Buttons/back");
            ASSERT_NE(back, nullptr);
            EXPECT_NEAR(back->rect.x, 0.015f * h, 0.5f);
            EXPECT_NEAR(back->rect.y, h - 0.115f * h, 0.5f);
            EXPECT_NEAR(back->rect.width, 0.1f * h, 0.5f);
        }
        resize(960, 720);
        const fw::Vec3 first = camera->worldToScreen(engine().find("station_1")->position(), 960, 720);
        tap({first.x, first.y});
        ASSERT_FALSE(engine().sceneLoadRequests().empty());
        EXPECT_EQ(engine().sceneLoadRequests().back(), "level_industrial_01");
    }

    // The screen-based menu shows its 1280 x 720 layout as large as it fits, centred, at every
    // size; a tap where Start is drawn now opens the world list.
    void screenMenuFollowsTheWindow() {
        ASSERT_TRUE(engine().loadSceneNow("ui_menu"));
        frames(40);  // the start screen has slid in
        for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{960, 720}, std::pair{800, 480},
                                   std::pair{720, 720}, std::pair{2560, 1440}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            if (w != engine().screenWidth() || h != engine().screenHeight()) resize(w, h);
            const fw::GuiDrawItem* start = label("Start");
            ASSERT_NE(start, nullptr);
            expectFitted(start->rect, {490, 300, 300, 80}, static_cast<float>(w), static_cast<float>(h));
            const fw::GuiDrawItem* logo = picture("Buttons/logo_fw");
            ASSERT_NE(logo, nullptr);
            expectFitted(logo->rect, {340, 80, 600, 150}, static_cast<float>(w), static_cast<float>(h));
            EXPECT_NEAR(start->fontSize * start->scale * start->fontScale,
                        30 * std::min(w / 1280.0f, h / 720.0f) * start->fontScale, 0.05f);
            expectEveryTextOnTheScreen();
        }
        resize(960, 720);
        tap(label("Start")->rect.center());
        frames(30);
        EXPECT_NE(label("Industrial Era"), nullptr) << "the world list is not shown";
    }

    // The maker's panels keep the top-left corner and its hint the bottom edge, scaled by height;
    // a tap where "Settings" is drawn opens its panel.
    void makerFollowsTheWindow() {
        ASSERT_TRUE(engine().loadSceneNow("maker"));
        frames(3);
        for (const auto& [w, h] :
             {std::pair{1280, 720}, std::pair{800, 480}, std::pair{960, 720}, std::pair{2560, 1440}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            if (w != engine().screenWidth() || h != engine().screenHeight()) resize(w, h);
            const float s = static_cast<float>(h) / 720;
            const fw::GuiDrawItem* tracks = label("Tracks");
            ASSERT_NE(tracks, nullptr);
            // The panel at (10, 10), its button 8 px in, 124 x 48.
            EXPECT_NEAR(tracks->rect.x, 18 * s, 0.5f);
            EXPECT_NEAR(tracks->rect.y, 18 * s, 0.5f);
            EXPECT_NEAR(tracks->rect.width, 124 * s, 0.5f);
            const fw::GuiDrawItem* hint = label("Level maker: secondary button pans, the wheel zooms.");
            ASSERT_NE(hint, nullptr);
            EXPECT_NEAR(hint->rect.yMax(), 712 * s, 0.5f);
            expectEveryTextOnTheScreen();
        }
        resize(800, 480);
        tap(label("Settings")->rect.center());
        frames(2);
        EXPECT_NE(label("Save"), nullptr) << "the settings panel is not open";
    }

    // A story's picture fills the width of the screen at every size, centred, keeping its shape.
    void storyFollowsTheWindow() {
        ASSERT_TRUE(engine().loadSceneNow("level_industrial_intro"));
        frames(90);  // faded in, the first subtitle showing
        const fw::GuiDrawItem* first = picture("postals/postal_industrial");
        ASSERT_NE(first, nullptr);
        const float shape = first->rect.height / first->rect.width;
        for (const auto& [w, h] : {std::pair{960, 720}, std::pair{800, 480}, std::pair{1280, 720}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            resize(w, h);
            const fw::GuiDrawItem* still = picture("postals/postal_industrial");
            ASSERT_NE(still, nullptr);
            EXPECT_NEAR(still->rect.x, 0, 0.5f);
            EXPECT_NEAR(still->rect.width, w, 0.5f);
            EXPECT_NEAR(still->rect.height, w * shape, 1.0f);
            EXPECT_NEAR(still->rect.center().y, h / 2.0f, 0.5f);
            expectEveryTextOnTheScreen();
        }
    }

    // A closing story's cast stands on the bottom edge, 0.9 of the screen tall, and its first bubble
    // is half the screen wide at 0.08 of it, at every size.
    void closingStoryFollowsTheWindow() {
        ASSERT_TRUE(engine().loadSceneNow("level_industrial_final"));
        frames(150);  // the cast is in and the first bubble shows
        for (const auto& [w, h] : {std::pair{960, 720}, std::pair{800, 480}, std::pair{1280, 720}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            resize(w, h);
            const fw::GuiDrawItem* mayor = picture("postals/char_mayor");
            ASSERT_NE(mayor, nullptr);
            EXPECT_NEAR(mayor->rect.yMax(), h, 0.5f);
            EXPECT_NEAR(mayor->rect.height, 0.9f * h, 0.5f);
            const fw::GuiDrawItem* bubble = picture("postals/bocadillo");
            ASSERT_NE(bubble, nullptr);
            EXPECT_NEAR(bubble->rect.x, 0.08f * w, 0.5f);
            EXPECT_NEAR(bubble->rect.width, 0.5f * w, 0.5f);
        }
    }

    std::filesystem::path data_;
    std::unique_ptr<GameRuntime> runtime_;
    TestWindow window_;
};

class HeadlessResizeTest : public ResizeTest {
protected:
    void SetUp() override {
        ResizeTest::SetUp();
        use({&headless_, [this](int w, int h) { headless_.resize(w, h); }});
    }
    fw::HeadlessWindow headless_{1280, 720};
};

TEST_F(HeadlessResizeTest, TheMenuLaysItselfOutAgainAfterEachResize) {
    menuFollowsTheWindow();
}

TEST_F(HeadlessResizeTest, APausedLevelsPanelAndCameraFollowTheWindow) {
    levelFollowsTheWindow();
}

TEST_F(HeadlessResizeTest, TheMapKeepsItsStationsOnTheScreenAndInReach) {
    mapFollowsTheWindow();
}

TEST_F(HeadlessResizeTest, TheScreenMenuShowsItsWholeLayoutAtEverySize) {
    screenMenuFollowsTheWindow();
}

TEST_F(HeadlessResizeTest, TheMakersPanelsKeepTheirCornerAndItsHintTheBottomEdge) {
    makerFollowsTheWindow();
}

TEST_F(HeadlessResizeTest, AStorysPictureAndItsCastFollowTheWindow) {
    storyFollowsTheWindow();
    closingStoryFollowsTheWindow();
}

TEST_F(HeadlessResizeTest, ATutorialArrowKeepsItsSizeAndItsPieceOnTheResizedScreen) {
    ASSERT_TRUE(engine().loadSceneNow("level_lights"));
    frames(3);
    engine().input().pointerPressed({640, 360});
    frames(3);
    engine().input().pointerReleased({640, 360});
    frames(45);  // the light's arrow shows a second into play
    const SemaforoClicker* light = engine().findObjectOfType<SemaforoClicker>();
    ASSERT_NE(light, nullptr);
    const fw::Camera* camera = engine().find("Main Camera")->getComponent<fw::Camera>();
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{960, 720}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        if (w != engine().screenWidth() || h != engine().screenHeight()) resize(w, h);
        const fw::GuiDrawItem* arrow = picture("Textures/flecha");
        ASSERT_NE(arrow, nullptr);
        // 0.12 W wide, centred over the light as the camera shows it now.
        EXPECT_NEAR(arrow->rect.width, 0.12f * w, 0.5f);
        const fw::Vec3 s = camera->worldToScreen(light->gameObject().position(), w, h);
        EXPECT_NEAR(arrow->rect.x + arrow->rect.width / 2, s.x, 0.5f);
        EXPECT_LT(arrow->rect.y, s.y);
    }
}

class SdlResizeTest : public ResizeTest {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no X server: DISPLAY is unset (scripts/xvfb-test starts one)";
        ResizeTest::SetUp();
        sdl_ = std::make_unique<fw::SdlWindow>("Ferrowick", 1280, 720, fw::SdlWindow::Antialiasing::None);
        keepLibrariesLoaded();
        sdl_->pauseOnFocusLoss = false;
        use({sdl_.get(), [this](int w, int h) { resizeSdl(w, h); }});
    }
    void TearDown() override {
        if (runtime_) runtime_->engine().setWindow(nullptr);
        sdl_.reset();
        ResizeTest::TearDown();
    }
    // Asks the X server for the new size, as a window manager does when the user drags the frame,
    // and polls the window's events until its drawable has that size.
    void resizeSdl(int w, int h) {
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        ASSERT_NE(window, nullptr);
        SDL_SetWindowSize(window, w, h);
        for (int i = 0; i < 200 && (sdl_->width() != w || sdl_->height() != h); ++i) {
            SDL_Delay(10);
            frame();
        }
    }
    std::unique_ptr<fw::SdlWindow> sdl_;
};

TEST_F(SdlResizeTest, TheMenuLaysItselfOutAgainAfterEachResize) {
    menuFollowsTheWindow();
}

TEST_F(SdlResizeTest, APausedLevelsPanelAndCameraFollowTheWindow) {
    levelFollowsTheWindow();
}

TEST_F(SdlResizeTest, TheMapKeepsItsStationsOnTheScreenAndInReach) {
    mapFollowsTheWindow();
}

TEST_F(SdlResizeTest, TheScreenMenuShowsItsWholeLayoutAtEverySize) {
    screenMenuFollowsTheWindow();
}

TEST_F(SdlResizeTest, TheMakersPanelsKeepTheirCornerAndItsHintTheBottomEdge) {
    makerFollowsTheWindow();
}

}  // namespace
