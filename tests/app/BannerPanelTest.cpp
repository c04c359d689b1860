// The publisher's banner in the game itself: the screen-based menu with the real panel, answered
// by a banner server on loopback. What a player sees of each shape of answer, what the keys do
// while it is open, and where it may show.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "../game/crosspromo/BannerServer.hpp"
#include "app/GameRuntime.hpp"
#include "engine/gui/UiFocus.hpp"
#include "engine/gui/UiText.hpp"
#include "engine/platform/HeadlessWindow.hpp"
#include "engine/platform/PngFile.hpp"
#include "game/crosspromo/KorvaneCrosspromo.hpp"

namespace {

namespace fs = std::filesystem;

// Gets encoded PNG bytes by writing a file and reading it back, so the folder must exist and keeps
// a banner.png. The pixel bytes wrap at 256: byte 37 is 259, stored as 3.
std::string pngBytes(const fs::path& folder, int width, int height) {
    fw::Image image(width, height);
    for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<std::uint8_t>(i * 7);
    const fs::path file = folder / "banner.png";
    fw::PngFile::write(file, image);
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// SetUp prepares the folder, the settings and the server, but no game: a test calls start() before
// it touches runtime or promo(). The window is declared before the runtime that points to it, so
// it is destroyed after it.
class BannerPanel : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs side by side out of each other's folder.
        folder =
            fs::temp_directory_path() / ("ferrowick-banner-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The shipped settings with the server on loopback.
        std::ifstream in(fs::path(FERROWICK_ASSET_DIR) / "settings.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string settings = text.str();
        const std::string from = "\"https://promo.korvane-games.example/crosspromo\"";
        // If the shipped settings no longer hold this exact quoted text, find gives npos and
        // replace throws, so the test fails here instead of asking the real server.
        settings.replace(settings.find(from), from.size(), "\"" + server.base() + "\"");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a runtime reads it.
        std::ofstream(folder / "settings.json") << settings;
        png = pngBytes(folder, 104, 40);
        server.picture = [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(png, "image/png");
        };
        // These statics outlive a test, so what an earlier one left must be dropped.
        KorvaneCrosspromo::Instance = nullptr;
        HTTPRequest::cookie.reset();
    }
    void TearDown() override {
        // The runtime goes before the folder that holds its settings and data.
        runtime.reset();
        KorvaneCrosspromo::Instance = nullptr;
        KorvaneCrosspromo::banner_server.clear();
        fs::remove_all(folder);
    }

    // Starts a fresh game on the menu with the server giving this answer, and may be called
    // several times in a test. A failed ASSERT in here leaves only this function, not the test
    // that called it.
    void start(const std::string& answer) {
        // The answer is captured by copy, because the handler runs after this call has returned.
        server.answer = [answer](const httplib::Request&, httplib::Response& res) {
            res.set_content(answer, "application/json");
        };
        // The old runtime must be gone before Instance is cleared and the new one is made;
        // assigning over it would build the second game while the first still lived.
        runtime.reset();
        KorvaneCrosspromo::Instance = nullptr;
        runtime = std::make_unique<GameRuntime>(
            RuntimeOptions{GameRuntime::defaultAssets(), folder / "settings.json", folder / "data", 0});
        runtime->engine().log().setEcho(false);
        runtime->engine().setWindow(&window);
        // Installed long ago, never shown: a banner may come.
        runtime->preferences().setString("first_install_time", "2020/01/01 10:00:00");
        ASSERT_TRUE(runtime->engine().loadSceneNow("ui_menu"));
    }
    void frame() { runtime->frame(1.0 / 30); }
    KorvaneCrosspromo& promo() { return *KorvaneCrosspromo::Instance; }
    // Frames until the banner has settled (at most five seconds).
    void settle() {
        // The server answers in real time while each frame advances the game by a fixed 1/30 s, so
        // the limit uses the steady clock and the sleep gives the answer time to arrive. Running
        // out of time is not reported: callers check the stage themselves.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (KorvaneCrosspromo::Instance &&
                 (promo().stage() == "asking" || promo().stage() == "loading picture" ||
                  promo().stage() == "idle") &&
                 std::chrono::steady_clock::now() < until);
        // Two more frames, so that the draw list read next comes from the settled stage.
        frame();
        frame();
    }
    const fw::GuiDrawList& drawn() { return runtime->gui().drawList(); }
    // Finds the first item with exactly this text. The pointer leads into the runtime's own draw
    // list, so look it up again after a frame.
    const fw::GuiDrawItem* item(const std::string& text) {
        for (const fw::GuiDrawItem& i : drawn().items)
            if (!text.empty() && i.text == text) return &i;
        return nullptr;
    }
    // Keeps the last match, unlike item(), and null when the panel is not drawn.
    const fw::GuiDrawItem* panelBackground() {
        const fw::GuiDrawItem* found = nullptr;
        for (const fw::GuiDrawItem& i : drawn().items)
            if (i.texture == "Textures/pause_bg") found = &i;
        return found;
    }
    // Allows half a pixel on each side for rounding: against an outer left edge of 100, 99.6
    // passes and 99.4 does not.
    static bool inside(const fw::Rect& inner, const fw::Rect& outer) {
        return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
               inner.x + inner.width <= outer.x + outer.width + 0.5f &&
               inner.y + inner.height <= outer.y + outer.height + 0.5f;
    }

    fs::path folder;
    BannerServer server;
    std::string png;
    fw::HeadlessWindow window{1280, 720};
    std::unique_ptr<GameRuntime> runtime;
};

TEST_F(BannerPanel, EveryShapeOfAnswerFitsThePanel) {
    // Two kinds of overlong text: a single 2000-letter word, which offers no space to wrap at, and
    // 400 * 6 = 2400 characters of short words, which can wrap.
    const std::string longText(2000, 'w');
    std::string words;
    for (int i = 0; i < 400; ++i) words += "crane ";
    // The two flags say whether the description and the picture objects should be active for that
    // answer.
    struct Case {
        std::string answer;
        bool description, picture;
    } cases[] = {
        {R"({"codigo":"1","id_banner":"1","titulo":"Harbour","descripcion":"Stack the ships","has_image":"1","url":"u"})",
         true, true},
        {R"({"codigo":"1","id_banner":"2","titulo":"Harbour","has_image":"1","url":"u"})", false, true},
        {R"({"codigo":"1","id_banner":"3","titulo":"Harbour","descripcion":"Stack the ships","has_image":"0","url":"u"})",
         true, false},
        {R"({"codigo":"1","id_banner":"4","has_image":"0","url":"u"})", false, false},
        {R"({"codigo":"1","id_banner":"5","titulo":")" + longText + R"(","descripcion":")" + words +
             R"(","has_image":"1","url":"u"})",
         true, true},
    };
    for (const Case& c : cases) {
        // Cut to 90 characters, which keeps the long answer out of the failure message.
        SCOPED_TRACE(c.answer.substr(0, 90));
        start(c.answer);
        settle();
        ASSERT_EQ(promo().stage(), "ready");
        const fw::GuiDrawItem* back = panelBackground();
        ASSERT_TRUE(back) << "the panel is shown";
        // Copied by value, while back, ok and close point into the draw list; they hold because no
        // frame runs before the next case.
        const fw::Rect panel = back->rect;
        const fw::GuiDrawItem* ok = item("Get it");
        const fw::GuiDrawItem* close = item("No, thanks");
        ASSERT_TRUE(ok && close);
        EXPECT_TRUE(inside(ok->rect, panel)) << "the buttons stand on the panel";
        EXPECT_TRUE(inside(close->rect, panel));
        EXPECT_LE(panel.y + panel.height - (ok->rect.y + ok->rect.height), 40) << "at its foot";
        for (const fw::GuiDrawItem& i : drawn().items) {
            // The buttons are told apart by address, which works because i refers to the elements
            // of the same list.
            if (i.text.empty() || &i == ok || &i == close) continue;
            // Every text of the panel inside it and clear of the buttons.
            if (!inside(i.rect, panel)) continue;
            // rect is the area given to the item and textRect the one its text takes up, so text
            // spilling out of its own area is caught here.
            EXPECT_TRUE(inside(i.textRect, panel)) << i.text.substr(0, 40);
            EXPECT_LE(i.textRect.y + i.textRect.height, ok->rect.y + 0.5f) << i.text.substr(0, 40);
        }
        const auto* description = promo().descriptionText->getComponent<fw::UiText>();
        EXPECT_EQ(promo().descriptionText->activeSelf(), c.description);
        EXPECT_LE(description->text.size(), KorvaneCrosspromo::longestDescription + 3);
        EXPECT_LE(promo().titleText->getComponent<fw::UiText>()->text.size(),
                  KorvaneCrosspromo::longestTitle + 3);
        EXPECT_EQ(promo().promoImage->activeSelf(), c.picture);
    }
}

TEST_F(BannerPanel, WhileOpenThePanelTakesTheKeyboard) {
    start(R"({"codigo":"1","id_banner":"1","titulo":"Harbour","descripcion":"D","has_image":"1","url":"u"})");
    settle();
    ASSERT_EQ(promo().stage(), "ready");
    fw::UiFocus* focus = runtime->engine().findObjectOfType<fw::UiFocus>();
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->selected(), promo().okButton.get());
    // The arrows stay among the panel's buttons; Return presses the focused one, not the menu's.
    for (const char* key : {"down", "right", "left", "return"}) {
        // Press and release fall in separate frames, so each key is down for one whole frame and
        // up for the next.
        runtime->engine().input().keyPressed(key);
        frame();
        runtime->engine().input().keyReleased(key);
        frame();
        // Return closes the panel, so only the arrows are held to keeping the focus inside it.
        if (std::string(key) != "return") {
            EXPECT_TRUE(focus->selected() && focus->selected()->isChildOf(*promo().promoPanel)) << key;
        }
    }
    EXPECT_EQ(promo().stage(), "closed");
    EXPECT_TRUE(runtime->engine().sceneLoadRequests().empty());
    // The menu has its keys back: the same keys that play it (as its own test does) load the level.
    for (const char* key : {"return", "right", "return", "return"}) {
        runtime->engine().input().keyPressed(key);
        frame();
        runtime->engine().input().keyReleased(key);
        // 36 frames are 1.2 s of game time, which leaves room for the 0.5 s default delay of a
        // screen's show and hide before the next key.
        for (int i = 0; i < 36; ++i) frame();
    }
    // The list was empty after start(), so loadSceneNow does not count in it; comparing the whole
    // list also rules out a second request.
    EXPECT_EQ(runtime->engine().sceneLoadRequests(), std::vector<std::string>{"level_industrial_01"});
}

TEST_F(BannerPanel, APictureThatArrivesAfterThePlayerLeftTheMenuWaitsForTheMenu) {
    // Replaces the handler from SetUp before the game starts. The 400 ms hold the stage at
    // "loading picture" long enough for the loop below to see it and for the scene to change
    // meanwhile.
    server.picture = [this](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        res.set_content(png, "image/png");
    };
    start(R"({"codigo":"1","id_banner":"1","titulo":"Harbour","descripcion":"D","has_image":"1","url":"u"})");
    // Bounded at 200 turns, so a banner that never gets this far fails the next assertion instead
    // of hanging.
    for (int i = 0; i < 200 && promo().stage() != "loading picture"; ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(promo().stage(), "loading picture");
    // The picture is still on its way here. promo() is used again after the load, so this also
    // relies on the banner object outlasting the menu scene.
    ASSERT_TRUE(runtime->engine().loadSceneNow("level_demo1"));
    settle();
    // The picture is accepted during the level, so the stage moves on; what must wait is the
    // showing, checked both in the draw list and on the panel object.
    EXPECT_EQ(promo().stage(), "ready");
    EXPECT_FALSE(item("Get it")) << "shown over the level";
    EXPECT_FALSE(promo().promoPanel->activeSelf());
    ASSERT_TRUE(runtime->engine().loadSceneNow("ui_menu"));
    frame();
    frame();
    frame();
    EXPECT_TRUE(item("Get it")) << "back on the menu it was asked from";
}

}  // namespace
