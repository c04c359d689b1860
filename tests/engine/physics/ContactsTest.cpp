// Contacts between solid colliders: once per meeting, to both sides, with the right other collider,
// and never between a body and its own colliders.

#include "PhysicsFixture.hpp"

#include "engine/physics/SphereCollider.hpp"

namespace physics_test {
namespace {

using fw::Vec3;

class Mover : public fw::Component {
public:
    explicit Mover(Vec3 step) : step_(step) {}
    void fixedUpdate() override { gameObject().translate(step_); }

private:
    Vec3 step_;
};

TEST_F(PhysicsTest, TwoBodiesMeetingTellEachOtherOnce) {
    struct Case {
        const char* what;
        bool kinematic;
    };
    for (const Case& c : {Case{"dynamic, thrown", false}, Case{"kinematic, driven (trains)", true}}) {
        SCOPED_TRACE(c.what);
        fw::GameObject& red = box("red", {-3, 0, 0});
        fw::GameObject& blue = box("blue", {3, 0, 0});
        red.setTag("Player");
        blue.setTag("car");
        fw::Rigidbody& redBody = body(red, c.kinematic, false);
        body(blue, c.kinematic, false);
        if (c.kinematic) {
            red.addComponent<Mover>(Vec3(0.1f, 0, 0));
            blue.addComponent<Mover>(Vec3(-0.1f, 0, 0));
        } else {
            redBody.setVelocity({5, 0, 0});
        }
        run(1.5);
        const std::vector<Heard> got = journal;
        EXPECT_EQ(heard(), (Lines{"red contact blue/car", "blue contact red/Player"}));
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].other, blue.getComponent<fw::BoxCollider>());
        EXPECT_EQ(got[1].other, red.getComponent<fw::BoxCollider>());
        EXPECT_LT(got[0].normal.x, -0.9f) << "red's normal points from blue towards red";
        EXPECT_GT(got[1].normal.x, 0.9f);
        if (!c.kinematic) {
            EXPECT_GT(blue.position().x, 3.5f) << "the thrown body pushed the other";
        }
        red.destroy();
        blue.destroy();
        engine.frame(0.02);
        heard();
    }
}

TEST_F(PhysicsTest, KinematicBodyTouchingAStaticColliderIsReported) {
    box("buffer", {0, 0, 0});
    fw::GameObject& train = box("train", {-3, 0, 0});
    body(train, true);
    train.addComponent<Mover>(Vec3(0.1f, 0, 0));
    run(0.5);  // 25 steps of 0.1: the boxes meet at -1 and overlap by half at the end
    EXPECT_EQ(heard(), (Lines{"buffer contact train/Untagged", "train contact buffer/Untagged"}));
    EXPECT_NEAR(train.position().x, -0.5f, 1e-4f) << "nothing pushes a kinematic body";
}

TEST_F(PhysicsTest, BodyNeverMeetsItsOwnCollidersAndHearsWhatTheyHit) {
    // A train body with two bogie children that overlap it, as a vehicle is built; the bogies have
    // no body of their own and move with the train's.
    const auto makeTrain = [&](const std::string& name, float x) -> fw::GameObject& {
        fw::GameObject& train = box(name, {x, 0, 0}, {4, 1, 1});
        train.setTag("Player");
        body(train, true);
        for (float dx : {-2.2f, 2.2f}) {  // each sticks out 0.6 beyond the body
            auto bogie =
                std::make_unique<fw::GameObject>(engine, dx < 0 ? "TrainPointTras" : "TrainPointDel");
            bogie->setTag("trainpoint");
            bogie->setLocalPosition({dx, -0.5f, 0});
            bogie->addComponent<fw::SphereCollider>().radius = 0.4f;
            bogie->addComponent<Listener>(&journal);
            train.addChild(std::move(bogie));
        }
        return train;
    };
    fw::GameObject& one = makeTrain("one", 0);
    run(0.2);
    EXPECT_EQ(heard(), Lines{}) << "a body and its own bogies";

    // The first train's front bogie touches the second train's rear one, and nothing else touches.
    makeTrain("two", 5);
    run(0.04);
    // Each bogie hears it, and so does the body it moves with.
    EXPECT_EQ(
        heard(),
        (Lines{"TrainPointDel contact TrainPointTras/trainpoint", "one contact TrainPointTras/trainpoint",
               "TrainPointTras contact TrainPointDel/trainpoint", "two contact TrainPointDel/trainpoint"}));
    EXPECT_EQ(one.getComponent<fw::BoxCollider>()->attachedRigidbody(), one.getComponent<fw::Rigidbody>());
    EXPECT_EQ(one.findChild("TrainPointDel")->getComponent<fw::SphereCollider>()->attachedRigidbody(),
              one.getComponent<fw::Rigidbody>());
}

TEST_F(PhysicsTest, EachColliderOfABodyIsNamedForItself) {
    // One body made of two boxes, two units either side of its origin; it is driven onto a buffer that
    // only the second box reaches, then lifted into a gate that only the first one reaches.
    fw::GameObject& wagon = engine.createObject("wagon");
    auto& left = wagon.addComponent<fw::BoxCollider>();
    left.center = {-2, 0, 0};
    auto& right = wagon.addComponent<fw::BoxCollider>();
    right.center = {2, 0, 0};
    body(wagon, true);
    box("buffer", {2.8f, 0, 0});
    box("gate", {-2, 3, 0}, {2, 1, 2}, true);
    run(0.04);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].other, &right);
    EXPECT_EQ(heard(), Lines{"buffer contact wagon/Untagged"});

    wagon.setPosition({0, 3, 0});  // clear of the buffer; its left box is in the gate
    run(0.04);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].other, &left);
    EXPECT_EQ(heard(), Lines{"gate enter wagon/Untagged"});
}

}  // namespace
}  // namespace physics_test
