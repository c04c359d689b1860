// The ready panel and the level grid as the GUI draws them: the panel lies in the band at the top of
// the screen, clear of every piece the level's camera frames, and shows "Level N" with the level's
// own name under it; the grid shows the name under the level's number; both in the player's language.
#include "CompiledLevels.hpp"

#include "app/GameRuntime.hpp"
#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/platform/HeadlessWindow.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/render/Camera.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/menu/MainMenu.hpp"
#include "game/progress/LevelSelection.hpp"
#include "game/progress/PlayerPrefsCustom.hpp"
#include "game/services/LocaleManager.hpp"
#include "game/track/Railway_1x1.hpp"
#include "game/track/Railway_2x2_bifurc.hpp"
#include "game/track/TrainMovement.hpp"
#include "game/track/ViasIndex.hpp"

#include "../ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

class Screen {
public:
    Screen(const std::filesystem::path& assets, const std::filesystem::path& data, int width, int height,
           const std::string& language)
        : window_(width, height) {
        ViasIndex::clearInstance();
        RuntimeOptions options;
        options.assets = assets;
        options.dataDir = data;
        runtime_ = std::make_unique<GameRuntime>(options);
        runtime_->engine().log().setEcho(false);
        runtime_->engine().setWindow(&window_);
        runtime_->preferences().setString("LANGUAGE", language);
        LocaleManager::localLanguageLoaded = false;
    }
    ~Screen() { runtime_->engine().setWindow(nullptr); }
    fw::Engine& engine() { return runtime_->engine(); }
    void load(const std::string& scene, double seconds) {
        ASSERT_TRUE(engine().loadSceneNow(scene));
        for (double t = 0; t < seconds; t += 1.0 / 30) runtime_->frame(1.0 / 30);
    }
    const fw::GuiDrawList& drawn() { return runtime_->gui().drawList(); }
    const fw::GuiDrawItem* find(const std::function<bool(const fw::GuiDrawItem&)>& match) {
        for (const fw::GuiDrawItem& item : drawn().items)
            if (match(item)) return &item;
        return nullptr;
    }
    const fw::GuiDrawItem* label(const std::string& text) {
        return find(
            [&](const fw::GuiDrawItem& i) { return i.kind == fw::GuiItemKind::Label && i.text == text; });
    }

private:
    fw::HeadlessWindow window_;
    std::unique_ptr<GameRuntime> runtime_;
};

// Labels are drawn at the font's own size under a uniform scale: the text block and the size on screen.
fw::Rect textOnScreen(const fw::GuiDrawItem& i) {
    return {i.textRect.x * i.scale, i.textRect.y * i.scale, i.textRect.width * i.scale,
            i.textRect.height * i.scale};
}
float sizeOnScreen(const fw::GuiDrawItem& i) {
    return i.fontSize * i.scale;
}

// Within a pixel or two: the outline of a label is drawn a thousandth of the width around it.
bool inside(const fw::Rect& inner, const fw::Rect& outer) {
    const float slack = 3;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

TEST(LevelNameTest, TheReadyPanelShowsTheLevelsNameInTheBandAboveTheBoard) {
    const std::pair<const char*, const char*> languages[] = {
        {"en", "All aboard"}, {"es", "¡Todos a bordo!"}, {"ja", "出発進行"}};
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{2400, 1080}})
        for (const auto& [language, name] : languages) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + language);
            LevelSelection::currentWorld = 0;
            LevelSelection::currentLevel = 1;
            Screen screen(FERROWICK_ASSET_DIR, scratchFolder("names"), w, h, language);
            screen.load("level_industrial_01", 0.2);
            // The panel: the box with the ready background; what shows of it ends in the top band.
            const fw::GuiDrawItem* panel = screen.find([](const fw::GuiDrawItem& i) {
                return i.kind == fw::GuiItemKind::Box && i.texture == "Textures/ready_bg";
            });
            ASSERT_NE(panel, nullptr);
            const fw::Rect shown =
                panel->rect.intersection({0, 0, static_cast<float>(w), static_cast<float>(h)});
            EXPECT_LE(shown.y + shown.height, WorldUpdater::READY_PANEL_BOTTOM * h + 0.5f);
            EXPECT_GT(shown.height, 0.08f * h) << "still a panel one can read";
            // "Level 1" and the name under it, both inside what shows of the panel.
            const fw::GuiDrawItem* number =
                screen.label(LocaleManager::getLiteral("NIVEL_NUMBER", "nivel", "1"));
            const fw::GuiDrawItem* title = screen.label(name);
            ASSERT_NE(number, nullptr);
            ASSERT_NE(title, nullptr);
            const fw::Rect titleText = textOnScreen(*title), numberText = textOnScreen(*number);
            EXPECT_TRUE(inside(titleText, shown)) << titleText.y << " " << titleText.height;
            // (The number's box is the panel's width from 0.02 W, as it always was; its text is short.)
            EXPECT_LE(numberText.y + numberText.height, shown.y + shown.height);
            EXPECT_GE(titleText.y, numberText.y + numberText.height - 2) << "under the number";
            EXPECT_LT(sizeOnScreen(*title), sizeOnScreen(*number));
            EXPECT_GT(sizeOnScreen(*title), 0.02f * h) << "big enough to read";
            // And no train, destination or switch of the level under it.
            const fw::Camera* camera = screen.engine().find("Main Camera")->getComponent<fw::Camera>();
            std::vector<fw::Vec3> pieces;
            for (const TrainMovement* t : screen.engine().findObjectsOfType<TrainMovement>())
                pieces.push_back(t->gameObject().position());
            for (const Railway_1x1* r : screen.engine().findObjectsOfType<Railway_1x1>())
                if (r->frenando) pieces.push_back(r->gameObject().position());
            for (const Railway_2x2_bifurc* s : screen.engine().findObjectsOfType<Railway_2x2_bifurc>())
                pieces.push_back(s->gameObject().position());
            ASSERT_GE(pieces.size(), 3u);  // the engine and its destination's two cells
            for (const fw::Vec3& at : pieces) {
                const fw::Vec3 s = camera->worldToScreen(at, w, h);
                EXPECT_FALSE(s.x >= shown.x && s.x <= shown.x + shown.width &&
                             s.y <= shown.y + shown.height + 0.02f * h)
                    << at.x << "," << at.z << " shows at " << s.x << "," << s.y;
            }
        }
}

TEST(LevelNameTest, ALevelWithoutANameShowsOnlyItsNumber) {
    const std::filesystem::path root = scratchFolder("names");
    CompiledLevels compiled(root,
                            {{"unnamed", "straight 0,0 0 x3\ndestination 3,0 0 red\ntrain red 1,0 0\n"}});
    LevelSelection::currentLevel = 7;
    Screen screen(compiled.assets(), root / "data", 1280, 720, "en");
    screen.load("unnamed", 0.2);
    const fw::GuiDrawItem* panel = screen.find([](const fw::GuiDrawItem& i) {
        return i.kind == fw::GuiItemKind::Box && i.texture == "Textures/ready_bg";
    });
    ASSERT_NE(panel, nullptr);
    const fw::Rect shown = panel->rect.intersection({0, 0, 1280, 720});
    std::set<std::string> inPanel;  // the texts laid out in the panel
    for (const fw::GuiDrawItem& item : screen.drawn().items)
        if (item.kind == fw::GuiItemKind::Label) {
            const fw::Rect text = textOnScreen(item);
            if (text.y >= -3 && text.y + text.height <= shown.y + shown.height + 3 && text.x < shown.width)
                inPanel.insert(item.text);
        }
    EXPECT_EQ(inPanel, std::set<std::string>{"Level 7"});
}

TEST(LevelNameTest, TheLevelGridShowsTheNameSmallUnderTheNumber) {
    for (const auto& [language, name] : {std::pair{"en", "All aboard"}, std::pair{"de", "Alle einsteigen"}}) {
        SCOPED_TRACE(language);
        const std::filesystem::path data = scratchFolder("grid");
        MainMenu::reset();
        Screen screen(FERROWICK_ASSET_DIR, data, 1280, 720, language);
        MainMenu::state = MainMenu::last_state = 4;
        MainMenu::currentWorld = 0;
        screen.load("intro_level", 1.0);
        ASSERT_EQ(MainMenu::state, 4);
        // Level 1's button, 0.1 W square in the grid of six by four, centred.
        const float bw = 128, gap = 6.4f, left = (1280 - 6 * bw - 5 * gap) / 2,
                    top = (720 - 4 * bw - 3 * gap) / 2;
        const fw::Rect button{left, top, bw, bw};
        const fw::GuiDrawItem* number = screen.find([&](const fw::GuiDrawItem& i) {
            return i.kind == fw::GuiItemKind::Label && i.text == "1" && inside(i.rect, button);
        });
        const fw::GuiDrawItem* title = screen.label(name);
        ASSERT_NE(number, nullptr);
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(inside(title->rect, button));
        const fw::Rect titleText = textOnScreen(*title), numberText = textOnScreen(*number);
        EXPECT_TRUE(inside(titleText, button)) << "the name fits its button";
        EXPECT_GE(titleText.y, numberText.y + numberText.height - 2) << "under the number";
        EXPECT_LT(sizeOnScreen(*title), 0.5f * sizeOnScreen(*number));
        // Level 2 has no name: nothing but its number in its button.
        const fw::Rect second{left + bw + gap, top, bw, bw};
        int labels = 0;
        for (const fw::GuiDrawItem& item : screen.drawn().items)
            if (item.kind == fw::GuiItemKind::Label && inside(item.rect, second)) ++labels;
        EXPECT_LE(labels, 1);
    }
}

}  // namespace
