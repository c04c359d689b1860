// A board 48 cells tall: the camera that frames it stands more than a thousand units off, and still
// the whole board lies between its near and far planes, and a tap on the light at its far end
// reaches the light through the picker.
#include "LevelInPlay.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "game/track/Railway.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

using TallBoard = LevelInPlay;

TEST_F(TallBoard, TheCameraHoldsAllOfItAndATapAtItsFarEndReachesThePiece) {
    open(
        "minClicks 1\nstraight 0,0 90 x44\nlight light 0,44 90\nstraight 0,45 90\n"
        "destination 0,46 90 red x2\ntrain red 0,2 90\n");
    const fw::GameObject& eye = *engine().find("Main Camera");
    const fw::Camera& camera = *eye.getComponent<fw::Camera>();
    float nearest = 1e9f, farthest = 0;
    for (const Railway* piece : engine().findObjectsOfType<Railway>()) {
        const fw::Vec3 s = camera.worldToScreen(piece->gameObject().position(), 1280, 720);
        nearest = std::min(nearest, s.z);
        farthest = std::max(farthest, s.z);
    }
    ASSERT_GT(farthest, 1000) << "a board as tall as the one that showed only its near edge";
    EXPECT_LT(farthest + 20, camera.farClip) << "the far end inside the far plane";
    EXPECT_GT(nearest - 20, camera.nearClip) << "the near end beyond the near plane";

    const fw::GameObject& light = *engine().find("light");
    const fw::Collider* collider = light.getComponent<fw::Collider>();
    ASSERT_NE(collider, nullptr);
    const fw::Vec4 world = light.localToWorld() * fw::Vec4(collider->shape().center, 1);
    const fw::Vec3 s = camera.worldToScreen(fw::Vec3(world), 1280, 720);
    ASSERT_GT(s.z, 1000);
    EXPECT_EQ(engine().pick({s.x, s.y}), &light) << "the picker's ray reaches the light";
}

}  // namespace
