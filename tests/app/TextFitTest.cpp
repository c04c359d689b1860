// Every text the player reads fits its box, in every language of the locale table: on each screen
// the game reaches through taps and keys, every label's ink (read from the GUI's draw list) lies
// inside its box, and no line ends inside a word.

#include "app/GameRuntime.hpp"
#include "app/SimScript.hpp"
#include "engine/platform/HeadlessWindow.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/menu/MainMenu.hpp"
#include "game/progress/LevelSelection.hpp"
#include "game/services/LocaleManager.hpp"
#include "game/services/SoundManager.hpp"
#include "game/startup/TapjoySingleton.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The languages of the locale table, in its column order.
const char* const kLanguages[] = {"en", "es", "de", "pt-br", "fr", "it", "pl", "tw", "ru",
                                  "zh", "ja", "vi", "cs",    "tr", "uk", "ar", "ko", "ca"};

char32_t decodeAt(const std::string& s, std::size_t at) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(at);
    if (lead < 0x80) return lead;
    const int length = (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
    char32_t c = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (int k = 1; k < length && at + k < s.size(); ++k) c = (c << 6) | (b(at + k) & 0x3F);
    return c;
}

// The character that ends just before byte `at`.
char32_t decodeBefore(const std::string& s, std::size_t at) {
    std::size_t start = at - 1;
    while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    return decodeAt(s, start);
}

bool isBlank(char32_t c) {
    return c == ' ' || c == '\n' || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B);
}

// Chinese and Japanese are written without spaces: a line may end between any two of these.
bool isIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

bool isDash(char32_t c) {
    return c == '-' || c == '/' || (c >= 0x2010 && c <= 0x2014);
}

// Whether a line may end between `before` and `after`, as a reader of the language expects: at a
// space, after a dash, or next to a Chinese or Japanese character. Anything else is inside a word
// (Korean, like the alphabets, breaks at its spaces).
bool breakAllowed(char32_t before, char32_t after) {
    return isBlank(before) || isBlank(after) || isDash(before) || isIdeographic(before) ||
           isIdeographic(after);
}

std::string rectText(const fw::Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "%.1f,%.1f %.1fx%.1f", r.x, r.y, r.width, r.height);
    return text;
}

class Game {
public:
    explicit Game(const std::filesystem::path& data)
        : runtime_({GameRuntime::defaultAssets(), {}, data, 0}), window_(1280, 720) {
        engine().setWindow(&window_);
    }
    ~Game() { engine().setWindow(nullptr); }

    fw::Engine& engine() { return runtime_.engine(); }
    GameRuntime& runtime() { return runtime_; }
    void frame() { runtime_.frame(1.0 / engine().time().targetFrameRate()); }
    void run(double seconds) {
        const double end = engine().time().realtimeSinceStartup() + seconds;
        while (engine().time().realtimeSinceStartup() + 1e-9 < end) frame();
    }
    void press(fw::Vec2 at, double held = 0) {
        frame();
        engine().input().pointerPressed(at);
        frame();
        if (held > 0) run(held);
        engine().input().pointerReleased(at);
        frame();
    }
    void key(const std::string& name) {
        engine().input().keyPressed(name);
        frame();
        engine().input().keyReleased(name);
        frame();
    }
    const fw::GuiDrawList& drawn() { return runtime_.gui().drawList(); }
    // A tap on the last thing drawn with `texture`, as the player sees it; false when none is shown.
    bool tapPicture(const std::string& texture) {
        frame();
        const fw::GuiDrawItem* found = nullptr;
        for (const fw::GuiDrawItem& i : drawn().items)
            if (i.texture == texture && i.enabled) found = &i;
        if (!found) return false;
        press(found->visibleRect().center());
        return true;
    }
    bool shows(const std::string& text) {
        for (const fw::GuiDrawItem& i : drawn().items)
            if (i.text == text) return true;
        return false;
    }

private:
    GameRuntime runtime_;
    fw::HeadlessWindow window_;
};

class TextFit : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        data_ = std::filesystem::path(::testing::TempDir()) /
                ("ferrowick-textfit-" + std::to_string(getpid()) + "-" + GetParam());
        std::filesystem::remove_all(data_);
        MainMenu::reset();
        LevelSelection::reset();
        TapjoySingleton::reset();
        SoundManager::reset();
        LocaleManager::reset();
    }
    void TearDown() override {
        std::filesystem::remove_all(data_);
        MainMenu::reset();
        LocaleManager::reset();
    }

    // Checks every text of the last pass; `mustShow` (a locale key's text) proves the screen is the
    // one meant.
    void check(Game& game, const std::string& screen, const std::string& mustShow = "") {
        ++screens_;
        int texts = 0;
        bool shown = mustShow.empty();
        const auto& items = game.drawn().items;
        for (std::size_t n = 0; n < items.size(); ++n) {
            const fw::GuiDrawItem& item = items[n];
            if (item.text.empty()) continue;
            ++texts;
            shown = shown || item.text == mustShow;
            const std::string what = screen + ": \"" + item.text + "\"";
            const fw::Rect box = item.rect.normalized();
            const fw::Rect ink = fw::transformedBounds(item.matrix, item.inkRect);
            constexpr float kSlack = 0.05f;  // pixels: rounding of the transform
            if (ink.width > 0 && (ink.x < box.x - kSlack || ink.y < box.y - kSlack ||
                                  ink.xMax() > box.xMax() + kSlack || ink.yMax() > box.yMax() + kSlack))
                failures_.push_back(what + " ink " + rectText(ink) + " outside its box " + rectText(box));
            // Nor may a picture button drawn after it hide a line of it. The outlined label's black
            // copies reach 0.002 W past the letters: a button may touch that much of them.
            const float kOutlineReach = 0.002f * static_cast<float>(game.drawn().screenWidth);
            for (std::size_t later = n + 1; later < items.size(); ++later) {
                const fw::GuiDrawItem& over = items[later];
                // Only its own screen's: a modal window or another screen over it covers it on purpose.
                if (over.kind != fw::GuiItemKind::Button || over.texture.empty() || !over.text.empty() ||
                    !item.owner || over.owner != item.owner)
                    continue;
                for (const fw::GuiDrawItem::TextLine& line : item.lines) {
                    const fw::Rect lineInk = fw::transformedBounds(item.matrix, line.ink);
                    const fw::Rect hidden = lineInk.intersection(over.visibleRect());
                    if (hidden.width > kOutlineReach && hidden.height > kOutlineReach) {
                        failures_.push_back(what + " line ink " + rectText(lineInk) + " under the button " +
                                            over.texture + " at " + rectText(over.visibleRect()));
                        break;
                    }
                }
            }
            for (std::size_t l = 0; l + 1 < item.lines.size(); ++l) {
                const std::size_t end = item.lines[l].end;
                if (end == 0 || end >= item.text.size()) continue;
                if (!breakAllowed(decodeBefore(item.text, end), decodeAt(item.text, end)))
                    failures_.push_back(what + " breaks inside a word: \"" +
                                        item.text.substr(item.lines[l].begin, end - item.lines[l].begin) +
                                        "|" + item.text.substr(end, item.lines[l + 1].end - end) + "\"");
            }
        }
        EXPECT_GT(texts, 0) << screen << " shows no text";
        EXPECT_TRUE(shown) << screen << " does not show \"" << mustShow << "\"";
    }

    std::filesystem::path data_;
    std::vector<std::string> failures_;
    int screens_ = 0;
};

std::string literal(const std::string& key) {
    return LocaleManager::getLiteral(key);
}

TEST_P(TextFit, EveryLabelOnEveryScreenFitsItsBoxAndBreaksBetweenWords) {
    const std::string language = GetParam();
    {
        Game game(data_);
        game.runtime().preferences().setString("LANGUAGE", language);
        ASSERT_TRUE(game.engine().loadSceneNow("intro_level"));
        game.frame();
        game.press({640, 360});  // the welcome, then its fade
        game.press({640, 360});
        ASSERT_EQ(MainMenu::state, 2);
        ASSERT_EQ(LocaleManager::currentLanguage, language);
        game.run(1.2);
        check(game, "main screen", literal("PLAY"));

        game.key("escape");  // the quit question
        game.frame();
        check(game, "quit question", literal("LEAVE_GAME"));
        ASSERT_TRUE(game.tapPicture("Buttons/no"));

        ASSERT_TRUE(game.tapPicture("Buttons/wrench"));
        game.run(0.5);
        check(game, "settings");
        MainMenu* menu = game.engine().findObjectOfType<MainMenu>();
        ASSERT_NE(menu, nullptr);
        menu->startCredits();  // the panel's credits button
        // Every entry of the roll, each shown for five seconds.
        for (int entry = 0; entry < 11; ++entry) {
            game.run(entry == 0 ? 2.5 : 5.0);
            check(game, "credits " + std::to_string(entry));
        }
        ASSERT_TRUE(game.tapPicture("Buttons/back"));
        game.run(1.2);

        game.press({640, 407});  // Play
        game.run(1.2);
        ASSERT_EQ(MainMenu::state, 3);
        check(game, "carousel at world 0");
        game.press({640, 312});  // world 0
        game.run(1.2);
        ASSERT_EQ(MainMenu::state, 4);
        check(game, "level grid");
        game.key("escape");
        game.run(1.2);
        ASSERT_EQ(MainMenu::state, 3);
        for (int slot = 1; slot < 7; ++slot) {  // the carousel dragged a world on at a time
            game.engine().input().pointerPressed({900, 600});
            game.frame();
            game.engine().input().pointerMoved({480, 600});
            game.frame();
            game.engine().input().pointerReleased({480, 600});
            game.run(1.0);
            check(game, "carousel at world " + std::to_string(slot));
        }
    }
    // Level 4: its ready panel, the HUD, the pause panel, and, left alone, a train at the wrong
    // station.
    {
        MainMenu::reset();
        Game game(data_);
        LevelSelection::currentWorld = 0;
        LevelSelection::currentLevel = 4;
        ASSERT_TRUE(game.engine().loadSceneNow("level_industrial_04"));
        game.run(1.2);
        check(game, "ready panel");
        game.press({640, 360}, 0.3);  // hold to start
        game.run(1.0);
        check(game, "HUD");
        ASSERT_TRUE(game.tapPicture("Buttons/pause"));
        game.run(0.5);
        check(game, "pause", literal("PAUSED"));
        ASSERT_TRUE(game.tapPicture("Buttons/play"));
        game.run(40);
        check(game, "lose: wrong station", literal("TRY_AGAIN"));
    }
    // The win panel of level 1, played by its stored solution.
    {
        Game game(data_);
        LevelSelection::currentWorld = 0;
        LevelSelection::currentLevel = 1;
        ASSERT_TRUE(game.engine().loadSceneNow("level_industrial_01"));
        SimScript script =
            SimScript::load(GameRuntime::defaultAssets() / "levels" / "level_industrial_01.solution");
        const double start = game.engine().time().realtimeSinceStartup();
        for (double t = 0; t < 40; t = game.engine().time().realtimeSinceStartup() - start) {
            script.feed(game.engine(), t);
            game.frame();
        }
        check(game, "win", literal("LEVEL_COMPLETE"));
    }
    // The tutorial boxes of the station and rocks levels, before their start.
    for (const auto& [scene, key] :
         {std::pair{"level_station", "TUTORIAL_PASSENGERS"}, std::pair{"level_rocks", "TUTORIAL_DYNAMITE"}}) {
        Game game(data_);
        ASSERT_TRUE(game.engine().loadSceneNow(scene));
        game.run(1.2);
        check(game, std::string("tutorial of ") + scene, literal(key));
    }
    // The lights level left alone: its trains crash.
    {
        Game game(data_);
        ASSERT_TRUE(game.engine().loadSceneNow("level_lights"));
        game.run(1.2);
        game.press({640, 360}, 0.3);
        game.run(25);
        check(game, "lose: trains crashed", literal("TRY_AGAIN"));
    }
    // The map, the screen-based menu and the maker.
    for (const char* scene : {"map_world0", "ui_menu", "maker"}) {
        Game game(data_);
        ASSERT_TRUE(game.engine().loadSceneNow(scene));
        game.run(1.5);
        check(game, scene);
    }

    std::string report;
    for (std::size_t f = 0; f < failures_.size() && f < 40; ++f) report += "\n  " + failures_[f];
    EXPECT_TRUE(failures_.empty()) << language << ": " << failures_.size() << " texts do not fit, on "
                                   << screens_ << " screens:" << report;
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, TextFit, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
