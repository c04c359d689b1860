// Widgets as a designer writes them in scene files.

#include "engine/core/Engine.hpp"
#include "engine/gui/GuiComponents.hpp"
#include "engine/gui/UiButton.hpp"
#include "engine/gui/UiDropdown.hpp"
#include "engine/gui/UiFocus.hpp"
#include "engine/gui/UiImage.hpp"
#include "engine/gui/UiPanel.hpp"
#include "engine/gui/UiText.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneFiles.hpp"

#include <gtest/gtest.h>

namespace {

// The order of the members matters: the scene reader is built from the registry, and the engine,
// which holds a pointer to the reader, is declared last and so destroyed first.
class WidgetFilesTest : public ::testing::Test {
protected:
    WidgetFilesTest() {
        fw::registerGuiComponents(registry);
        engine.setSceneSource(&files);
        engine.log().setEcho(false);
    }
    fw::ComponentRegistry registry;
    fw::SceneFiles files{std::string(FERROWICK_TEST_DIR) + "/fixtures", registry};
    fw::Engine engine;
};

TEST_F(WidgetFilesTest, EveryWidgetFieldIsReadFromTheFile) {
    // Fatal on failure, because the lines below dereference objects that exist only once the scene
    // is loaded.
    ASSERT_TRUE(engine.loadSceneNow("widgets"));
    auto* back = engine.find("panel/back")->getComponent<fw::UiButton>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rect, (fw::Rect{10, 140, 120, 50}));
    // The rectangle stays as the file wrote it; the screen one is shifted by (100, 50) with its
    // size unchanged.
    EXPECT_EQ(back->screenRect(), (fw::Rect{110, 190, 120, 50}));
    EXPECT_EQ(back->alignment, fw::TextAnchor::LowerRight);
    EXPECT_FALSE(back->interactable);
    EXPECT_EQ(back->textColor, (fw::Color{1, 0, 0, 1}));
    auto* panel = engine.find("panel")->getComponent<fw::UiPanel>();
    EXPECT_EQ(panel->background, "Textures/pause_bg");
    EXPECT_EQ(panel->color.a, 0.5f);
    auto* list = engine.find("panel/language")->getComponent<fw::UiDropdown>();
    EXPECT_EQ(list->options, (std::vector<std::string>{"English", "Català"}));
    // The second option, so a list that ignored its stored index and showed the first would fail
    // here.
    EXPECT_EQ(list->caption(), "Català");
    // A reference written in the file resolves to the very object that a lookup by path returns,
    // not to a copy.
    EXPECT_EQ(list->captionText.get(), engine.find("panel/caption"));
    auto* caption = engine.find("panel/caption")->getComponent<fw::UiText>();
    EXPECT_FALSE(caption->wordWrap);
    EXPECT_EQ(caption->outline, 2);
    EXPECT_TRUE(engine.find("panel/icon")->getComponent<fw::UiImage>()->preserveAspect);
    EXPECT_EQ(engine.find("EventSystem")->getComponent<fw::UiFocus>()->firstSelected.get(),
              engine.find("panel/back"));
}

TEST_F(WidgetFilesTest, AnUnknownAlignmentNamesItselfAndItsPlace) {
    EXPECT_FALSE(engine.loadSceneNow("bad_alignment"));
    bool found = false;
    // Other lines may be logged as well, so one match is enough, but the place and the bad value
    // must stand in the same line.
    for (const auto& line : engine.log().lines())
        found = found || (line.text.find("bad_alignment.scene:4:") != std::string::npos &&
                          line.text.find("unknown alignment 'middle-center'") != std::string::npos);
    // The last log line helps to explain a failure; back() on an empty log would be undefined,
    // hence the check.
    EXPECT_TRUE(found) << (engine.log().lines().empty() ? "" : engine.log().lines().back().text);
}

}  // namespace
