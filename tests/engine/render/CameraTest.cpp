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

// Both ways round, for cameras as levels place them (turned, tilted, wide and narrow, on several
// screen shapes): a pixel's ray meets the ground at a point that projects back onto that pixel, and
// the ray through the screen's centre is the camera's own forward axis.
TEST(Camera, ScreenRaysAndProjectionRoundTripForManyCameras) {
    const struct {
        Vec3 position, euler;
        float fov;
        int width, height;
    } cameras[] = {
        {{17.5f, 38, -17}, {50, 0, 0}, 45, 1280, 720}, {{0, 60, 0}, {89, 0, 0}, 60, 800, 600},
        {{-20, 25, -30}, {35, 30, 0}, 30, 720, 1280},  {{40, 15, 40}, {20, 225, 0}, 70, 1920, 1080},
        {{5, 80, -60}, {55, 350, 5}, 40, 640, 360},
    };
    for (const auto& c : cameras) {
        fw::Engine engine;
        fw::GameObject& object = engine.createObject("Main Camera");
        object.setPosition(c.position);
        object.setEulerAngles(c.euler);
        fw::Camera& camera = object.addComponent<fw::Camera>();
        camera.fieldOfView = c.fov;
        const fw::Ray centre = camera.screenRay(Vec2(c.width / 2.0f, c.height / 2.0f), c.width, c.height);
        EXPECT_LT(glm::length(centre.direction - object.forward()), 1e-4f);
        for (Vec2 pixel :
             {Vec2(0.5f, 0.5f) * Vec2(c.width, c.height), Vec2(0.1f, 0.9f) * Vec2(c.width, c.height),
              Vec2(0.9f, 0.7f) * Vec2(c.width, c.height), Vec2(0.3f, 0.55f) * Vec2(c.width, c.height)}) {
            const fw::Ray ray = camera.screenRay(pixel, c.width, c.height);
            if (ray.direction.y >= -1e-3f) continue;  // above the horizon: no ground there
            const float t = (3.7f - ray.origin.y) / ray.direction.y;
            const Vec3 ground = ray.origin + ray.direction * t;
            const Vec3 back = camera.worldToScreen(ground, c.width, c.height);
            EXPECT_NEAR(back.x, pixel.x, 0.05f) << c.position.x << " " << pixel.x << "," << pixel.y;
            EXPECT_NEAR(back.y, pixel.y, 0.05f) << c.position.x << " " << pixel.x << "," << pixel.y;
            EXPECT_NEAR(back.z, glm::dot(ground - c.position, object.forward()), 1e-2f);
        }
    }
}

}  // namespace
