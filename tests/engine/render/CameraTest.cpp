// The camera's projection, which taps and tutorial arrows rely on to find pieces on the screen.

#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

namespace {

using fw::Vec2;
using fw::Vec3;

TEST(Camera, WorldToScreenAndScreenRaysAgree) {
    fw::Engine engine;
    fw::GameObject& object = engine.createObject("Main Camera");
    object.setPosition({0, 10, -10});
    object.setEulerAngles({45, 0, 0});  // looking down at the origin
    fw::Camera& camera = object.addComponent<fw::Camera>();

    const Vec3 centre = camera.worldToScreen({0, 0, 0}, 1280, 720);
    EXPECT_NEAR(centre.x, 640, 1e-2);
    EXPECT_NEAR(centre.y, 360, 1e-2);
    EXPECT_NEAR(centre.z, std::sqrt(200.0f), 1e-3);

    // +x lies to the right, and a point nearer the camera on the ground lies lower on the screen.
    EXPECT_GT(camera.worldToScreen({3, 0, 0}, 1280, 720).x, 640);
    EXPECT_GT(camera.worldToScreen({0, 0, -3}, 1280, 720).y, 360);
    EXPECT_LT(camera.worldToScreen({0, 0, -30}, 1280, 720).z, 0) << "behind the camera";

    // The ray through a point's screen position passes through the point.
    for (Vec3 world : {Vec3(0, 0, 0), Vec3(4, 0, 2), Vec3(-3, 1, 5)}) {
        const Vec3 screen = camera.worldToScreen(world, 1280, 720);
        const fw::Ray ray = camera.screenRay(Vec2(screen), 1280, 720);
        const Vec3 toPoint = world - ray.origin;
        const Vec3 closest = ray.origin + ray.direction * glm::dot(toPoint, ray.direction);
        EXPECT_LT(glm::length(closest - world), 1e-3f) << world.x << "," << world.y << "," << world.z;
    }
}

}  // namespace
