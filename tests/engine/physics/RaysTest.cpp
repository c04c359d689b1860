// Ray casts from the camera, and taps routed through the picker to the collider under the pointer.

#include "PhysicsFixture.hpp"

#include "engine/render/Camera.hpp"

namespace physics_test {
namespace {

using fw::Vec2;
using fw::Vec3;

class Tapped : public fw::Component {
public:
    int taps = 0;
    void onTapReleased() override { ++taps; }
};

class RaysTest : public PhysicsTest {
protected:
    RaysTest() {
        fw::GameObject& o = engine.createObject("Main Camera");
        o.setTag("MainCamera");
        o.setPosition({0, 10, -10});
        o.setEulerAngles({45, 0, 0});  // looking down at the origin
        camera = &o.addComponent<fw::Camera>();
    }
    Vec2 onScreen(const fw::GameObject& o) const {
        return Vec2(camera->worldToScreen(o.position(), engine.screenWidth(), engine.screenHeight()));
    }
    void tap(Vec2 press, Vec2 release) {
        engine.input().pointerPressed(press);
        engine.frame(0.02);
        engine.input().pointerReleased(release);
        engine.frame(0.02);
    }

    fw::Camera* camera = nullptr;
};

TEST_F(RaysTest, RayThroughABoxOnTheScreenHitsIt) {
    fw::GameObject& lever = box("lever", {3, 0, 2});
    box("rocks", {-3, 0, 2});
    const fw::Ray ray = camera->screenRay(onScreen(lever), engine.screenWidth(), engine.screenHeight());

    // Before any step: the world catches up with the new objects first.
    const auto hit = world.raycast(ray, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), lever.getComponent<fw::BoxCollider>());
    // Seen from above and in front, the ray through the centre comes in by the front face.
    EXPECT_NEAR(hit->point.z, 1.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
    EXPECT_NEAR(hit->distance, glm::length(hit->point - ray.origin), 1e-3f);

    EXPECT_FALSE(world.raycast(ray, 5)) << "out of reach";
    lever.setActive(false);
    EXPECT_FALSE(world.raycast(ray, 100)) << "hidden";
    lever.setActive(true);

    // A trigger volume in front of it is passed through unless asked for.
    fw::GameObject& volume = box("volume", {3, 3, 0}, Vec3(3), true);
    volume.setPosition(ray.origin + ray.direction * 8.0f);
    EXPECT_EQ(world.raycast(ray, 100)->collider.get(), lever.getComponent<fw::BoxCollider>());
    EXPECT_EQ(world.raycast(ray, 100, fw::TriggerHits::Include)->collider.get(),
              volume.getComponent<fw::BoxCollider>());
}

TEST_F(RaysTest, TapReachesTheColliderItWasPressedAndReleasedOn) {
    world.installPicker();
    fw::GameObject& lever = box("lever", {3, 0, 2});
    fw::GameObject& rocks = box("rocks", {-3, 0, 2});
    auto& leverTaps = lever.addComponent<Tapped>();
    auto& rockTaps = rocks.addComponent<Tapped>();

    tap(onScreen(lever), onScreen(lever));
    EXPECT_EQ(leverTaps.taps, 1);
    EXPECT_EQ(rockTaps.taps, 0);

    tap(onScreen(lever), onScreen(rocks));
    tap(onScreen(rocks), Vec2(5, 5));  // released over the sky
    EXPECT_EQ(leverTaps.taps, 1);
    EXPECT_EQ(rockTaps.taps, 0);

    tap(onScreen(rocks), onScreen(rocks));
    EXPECT_EQ(rockTaps.taps, 1);
    EXPECT_EQ(world.pick(Vec2(5, 5)), nullptr);
}

TEST_F(RaysTest, PickerLooksThroughTheMainCameraAndOutlivesNothing) {
    fw::GameObject& lever = box("lever", {3, 0, 2});
    const Vec2 where = onScreen(lever);
    // Another camera elsewhere, not tagged: the tagged one is used.
    fw::GameObject& other = engine.createObject("Side Camera");
    other.setPosition({50, 0, 0});
    other.addComponent<fw::Camera>();
    EXPECT_EQ(world.pick(where), &lever);

    camera->setEnabled(false);
    EXPECT_NE(world.pick(where), &lever) << "the side camera looks elsewhere";
    camera->setEnabled(true);

    // A picker installed by a world that is gone answers nothing instead of crashing.
    {
        fw::PhysicsWorld gone(engine);
        gone.installPicker();
    }
    engine.setPhysics(&world);
    lever.addComponent<Tapped>();
    tap(where, where);
    EXPECT_EQ(lever.getComponent<Tapped>()->taps, 0);
}

}  // namespace
}  // namespace physics_test
