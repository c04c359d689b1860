// Bodies under gravity, with a velocity, kinematic and released: where they end up, and that the same
// scene always ends up in the same place.

#include "PhysicsFixture.hpp"

#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/SphereCollider.hpp"

#include <functional>

namespace physics_test {
namespace {

using fw::Vec3;

TEST_F(PhysicsTest, FallingBodyLandsOnStaticGround) {
    struct Ground {
        const char* what;
        std::function<void(fw::GameObject&)> make;
        float rest;  // the height the unit box comes to rest at
        float tolerance;
    };
    const std::vector<Ground> grounds = {
        // A unit box scaled out: its top is at 0.5.
        {"scaled box", [](fw::GameObject& g) { g.addComponent<fw::BoxCollider>(); }, 1.0f, 0.02f},
        // The plane primitive lies at y = 0 of its object.
        {"mesh plane",
         [](fw::GameObject& g) {
             g.addComponent<fw::MeshCollider>().mesh = "plane";
             g.translate({0, 0.5f, 0});
         },
         1.0f, 0.02f},
    };
    for (const Ground& ground : grounds) {
        SCOPED_TRACE(ground.what);
        fw::GameObject& floor = engine.createObject("ground");
        floor.setLocalScale({20, 1, 20});
        ground.make(floor);
        fw::GameObject& crate = box("crate", {3, 5, -2});
        fw::Rigidbody& rb = body(crate);

        run(0.5);  // free fall: 25 steps of semi-implicit Euler
        EXPECT_NEAR(crate.position().y, 5 - 9.81f * 0.02f * 0.02f * (25 * 26 / 2), 1e-3f);
        EXPECT_LT(rb.velocity().y, -4.5f);

        run(3);
        EXPECT_NEAR(crate.position().y, ground.rest, ground.tolerance);
        EXPECT_NEAR(crate.position().x, 3, 1e-3f);
        EXPECT_LT(glm::length(rb.velocity()), 0.05f);
        EXPECT_EQ(heard(), Lines{"crate contact ground/Untagged"}) << "landing is one contact";

        floor.destroy();
        crate.destroy();
        engine.frame(0.02);
        heard();
    }
}

TEST_F(PhysicsTest, MeshOfAFallingBodyIsItsConvexHull) {
    // Triangles against triangles never touch: the falling cylinder lands on the mesh floor only
    // because a moving body's mesh is its hull.
    fw::GameObject& floor = engine.createObject("ground");
    floor.setLocalScale({20, 1, 20});
    floor.addComponent<fw::MeshCollider>().mesh = "box";
    fw::GameObject& drum = engine.createObject("drum");
    drum.setPosition({3, 5, -2});
    drum.addComponent<fw::MeshCollider>().mesh = "cylinder";
    body(drum);
    run(3);
    EXPECT_NEAR(drum.position().y, 1.0f, 0.02f);
}

TEST_F(PhysicsTest, GravityCanBeSwitchedOffAndOn) {
    fw::GameObject& crate = box("crate", {0, 5, 0});
    fw::Rigidbody& rb = body(crate, false, false);
    run(1);
    EXPECT_EQ(crate.position(), Vec3(0, 5, 0));
    EXPECT_EQ(rb.velocity(), Vec3(0));

    rb.useGravity = true;
    run(0.2);
    EXPECT_NEAR(crate.position().y, 5 - 9.81f * 0.02f * 0.02f * (10 * 11 / 2), 1e-4f);
}

TEST_F(PhysicsTest, VelocityMovesTheBodyAndTheObjectCanStillBePlaced) {
    fw::GameObject& crate = box("crate", {1, 2, 3});
    fw::Rigidbody& rb = body(crate, false, false);
    rb.setVelocity({3, 0, -4});
    run(1);
    EXPECT_NEAR(crate.position().x, 4, 1e-4f);
    EXPECT_NEAR(crate.position().z, -1, 1e-4f);
    EXPECT_FLOAT_EQ(crate.position().y, 2);
    EXPECT_EQ(rb.velocity(), Vec3(3, 0, -4));

    // Placing the object from code moves the body there; it keeps going from the new place.
    crate.setPosition({0, 0, 0});
    run(0.5);
    EXPECT_NEAR(crate.position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(crate.position().z, -2, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsObjectUntilReleased) {
    fw::GameObject& wagon = box("wagon", {0, 3, 0});
    fw::Rigidbody& rb = body(wagon, true, false);
    run(0.5);
    EXPECT_EQ(wagon.position(), Vec3(0, 3, 0)) << "a kinematic body does not fall";
    wagon.setPosition({2, 3, 0});
    run(0.1);
    EXPECT_EQ(wagon.position(), Vec3(2, 3, 0)) << "the simulation never moves it";

    // Derailing: gravity on, thrown forward, released, in that order.
    rb.useGravity = true;
    rb.setVelocity({5, 0, 0});
    run(0.1);
    EXPECT_EQ(wagon.position(), Vec3(2, 3, 0)) << "still kinematic";
    rb.isKinematic = false;
    run(0.5);
    EXPECT_NEAR(wagon.position().x, 2 + 5 * 0.5f, 1e-3f);
    EXPECT_LT(wagon.position().y, 2);
    EXPECT_LT(rb.velocity().y, -4);
}

TEST_F(PhysicsTest, BodiesPushEachOtherAndTheRunRepeatsExactly) {
    // A ball rolled into a stack of crates on the ground, twice in fresh engines.
    const auto simulate = [] {
        fw::Engine engine;
        fw::PhysicsWorld world(engine);
        engine.setPhysics(&world);
        engine.addFixedStepHook(world.stepHook());
        fw::GameObject& ground = engine.createObject("ground");
        ground.addComponent<fw::BoxCollider>().size = {40, 1, 40};
        std::vector<fw::GameObject*> moving;
        for (int i = 0; i < 4; ++i) {
            fw::GameObject& crate = engine.createObject("crate");
            crate.setPosition({3, 1 + 1.01f * i, 0.1f * i});
            crate.addComponent<fw::BoxCollider>();
            crate.addComponent<fw::Rigidbody>();
            moving.push_back(&crate);
        }
        fw::GameObject& ball = engine.createObject("ball");
        ball.setPosition({-3, 1, 0});
        ball.addComponent<fw::SphereCollider>();
        ball.addComponent<fw::Rigidbody>().setVelocity({8, 0, 0});
        ball.getComponent<fw::Rigidbody>()->mass = 5;
        moving.push_back(&ball);
        for (int i = 0; i < 150; ++i) engine.frame(0.02);

        std::vector<float> state;
        for (const fw::GameObject* o : moving)
            for (float f :
                 {o->position().x, o->position().y, o->position().z, o->rotation().w, o->rotation().x})
                state.push_back(f);
        engine.clear();
        return state;
    };
    const std::vector<float> first = simulate();
    EXPECT_EQ(simulate(), first);
    EXPECT_GT(first[0], 3.5f) << "the ball pushed the bottom crate along";
}

}  // namespace
}  // namespace physics_test
