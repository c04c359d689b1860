// A level's tutorial arrow pointed at a portal: a stand-alone arrow stands over the portal where the
// camera shows it, as a piece's own arrow stands over its piece, a second after the start, with the
// level's tutorial text, for four seconds.
#include "LevelInPlay.hpp"

#include "engine/gui/GuiDrawList.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureStore.hpp"
#include "game/level/TutorialFlechaAlerta.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/services/LocaleManager.hpp"

#include <gtest/gtest.h>

namespace {

using PortalArrow = LevelInPlay;

TEST_F(PortalArrow, StandsOverThePortalASecondAfterTheStartForFourSeconds) {
    open(
        "minClicks 0\ntutorial TUTORIAL_PORTAL arrow gate_in\n"
        "straight -6,0 0 x4\nportal gate_in -2,0 0 to gate_out\nstraight -1,0 0\n"
        "portal gate_out 0,8 0\nstraight 0,8 0 x3\ndestination 3,8 0 red x2\n"
        "train red -5,0 0\n");
    const auto arrows = [this] {
        std::vector<fw::GuiDrawItem> found;
        for (const fw::GuiDrawItem& i : runtime_->gui().drawList().items)
            if (i.texture == "Textures/flecha") found.push_back(i);
        return found;
    };
    start();
    for (int i = 0; i < 20; ++i) frame();  // under a second of play
    EXPECT_TRUE(arrows().empty()) << "not before its second";
    for (int i = 0; i < 15; ++i) frame();
    const auto shown = arrows();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(WorldUpdater::tutorial_on);
    EXPECT_EQ(WorldUpdater::tutorial_text, LocaleManager::getLiteral("TUTORIAL_PORTAL"));
    // Over the portal: 0.12 of the screen wide, centred on its point, its top 1.2 of its height above
    // the point, give or take its bob of 1 % of the screen's height.
    const fw::Camera& camera = *engine().find("Main Camera")->getComponent<fw::Camera>();
    const fw::Vec3 at = camera.worldToScreen(engine().find("gate_in")->position(), 1280, 720);
    const auto picture = engine().textures()->load("Textures/flecha");
    ASSERT_NE(picture, nullptr);
    const float w = 0.12f * 1280, h = w * picture->height() / picture->width();
    const fw::Rect& r = shown[0].rect;
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.x + r.width / 2, at.x, 0.5f);
    EXPECT_NEAR(r.y, at.y - 1.2f * h, 0.01f * 720 + 0.5f);
    for (int i = 0; i < 30 * 4; ++i) frame();
    EXPECT_TRUE(arrows().empty()) << "gone after its four seconds";
}

}  // namespace
