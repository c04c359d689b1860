// The physics components as a level designer writes them in a scene file.

#include "PhysicsFixture.hpp"

#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneFiles.hpp"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, SceneFileSetsEveryFieldAndTheSceneRuns) {
    fw::ComponentRegistry registry;
    fw::registerPhysicsComponents(registry);
    fw::SceneFiles files(std::string(FERROWICK_TEST_DIR) + "/fixtures", registry);
    engine.setSceneSource(&files);
    ASSERT_TRUE(engine.loadSceneNow("crossing"));

    fw::GameObject& station = *engine.find("station");
    const auto& volume = *station.getComponent<fw::BoxCollider>();
    EXPECT_TRUE(volume.isTrigger);
    EXPECT_EQ(volume.center, fw::Vec3(0, 0.5f, 0));
    EXPECT_EQ(volume.size, fw::Vec3(4, 3, 4));
    fw::GameObject& cow = *engine.find("cow");
    EXPECT_EQ(cow.getComponent<fw::SphereCollider>()->radius, 0.75f);
    EXPECT_EQ(cow.getComponent<fw::Rigidbody>()->mass, 300);
    fw::GameObject& train = *engine.find("train");
    EXPECT_TRUE(train.getComponent<fw::MeshCollider>()->convex);
    EXPECT_TRUE(train.getComponent<fw::Rigidbody>()->isKinematic);

    station.addComponent<Listener>(&journal);
    for (int i = 0; i < 100; ++i) {
        train.translate({0, 0, 0.16f});  // from z = -8 to 8, through the station
        engine.frame(0.02);
    }
    // The sphere's centre is 0.25 above its object, so the cow's object rests 0.5 above the ground.
    EXPECT_NEAR(cow.position().y, 0.5f, 0.02f);
    EXPECT_EQ(heard(), (Lines{"station enter train/Player", "station exit train/Player"}));
}

}  // namespace
}  // namespace physics_test
