// Trigger volumes: who hears what as bodies pass through, are hidden, disabled or destroyed.

#include "PhysicsFixture.hpp"

namespace physics_test {
namespace {

using fw::Vec3;

// Moves its object along x by `speed` units every fixed step, as a train controller would.
class Mover : public fw::Component {
public:
    explicit Mover(float speed) : speed_(speed) {}
    void fixedUpdate() override { gameObject().translate({speed_, 0, 0}); }

private:
    float speed_;
};

// Destroys an object in lateUpdate, after the frame's physics steps, when armed.
class LateDestroyer : public fw::Component {
public:
    fw::Ref<fw::GameObject> target;
    // With no target this does nothing. Clearing the target after the call makes each arming good
    // for one destruction.
    void lateUpdate() override {
        if (fw::GameObject* t = target.get()) t->destroy();
        target.reset();
    }
};

// Each case puts a fresh station and train through the same drive. The expected lines are compared
// in order, so the station must hear of each meeting before the train does, and a repeated enter
// or exit would fail as an extra line.
TEST_F(PhysicsTest, BodiesPassingThroughATriggerAreReportedOnceEachWay) {
    struct Case {
        const char* what;
        bool hasBody, kinematic;
        Lines expected;
    };
    const Lines both = {"station enter train/Player", "train enter station/Untagged",
                        "station exit train/Player", "train exit station/Untagged"};
    const std::vector<Case> cases = {
        {"kinematic body", true, true, both},
        {"dynamic body without gravity, placed by code", true, false, both},
        {"no body: two static colliders never meet", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fw::GameObject& station = box("station", {0, 0, 0}, {4, 2, 4}, true);
        fw::GameObject& train = box("train", {-6, 0, 0});
        train.setTag("Player");
        // Gravity is off so that the dynamic train keeps its height and moves through the station
        // just as the kinematic one does.
        if (c.hasBody) body(train, c.kinematic, false);
        train.addComponent<Mover>(0.25f);

        // With half widths of 2 and 0.5 the boxes overlap while x is between -2.5 and 2.5. The
        // train passes -2.5 after 14 steps and 2.5 after 34, so both the enter and the exit fall
        // within this run.
        run(1);  // 50 steps of 0.25: from -6 to 6.5, through the station
        // Copied first, because heard() empties the journal and the collider pointers are checked
        // after it.
        const std::vector<Heard> got = journal;
        EXPECT_EQ(heard(), c.expected);
        if (!c.expected.empty()) {
            ASSERT_EQ(got.size(), 4u);
            EXPECT_EQ(got[0].other, train.getComponent<fw::BoxCollider>());
            EXPECT_EQ(got[1].other, station.getComponent<fw::BoxCollider>());
        }
        station.destroy();
        train.destroy();
        // One frame lets the destroyed pair go before the next case builds its own. The train
        // ended outside the station, so its removal owes nobody an exit.
        engine.frame(0.02);
        EXPECT_EQ(heard(), Lines{});
    }
}

// The train starts inside the station and never moves, so every enter and exit comes from
// switching the object or its collider. Each run is two steps, and the second must add nothing to
// what the first reported.
TEST_F(PhysicsTest, HiddenOrDisabledCollidersLeaveAndComeBack) {
    box("station", {0, 0, 0}, {4, 2, 4}, true);
    fw::GameObject& train = box("train", {0, 0, 0});
    train.setTag("Player");
    body(train, true);
    run(0.04);
    EXPECT_EQ(heard(), (Lines{"station enter train/Player", "train enter station/Untagged"}));

    train.setActive(false);
    run(0.04);
    EXPECT_EQ(heard(), Lines{"station exit train/Player"}) << "a hidden object hears nothing";
    EXPECT_FALSE(world.contains(*train.getComponent<fw::BoxCollider>()));
    train.setActive(true);
    run(0.04);
    EXPECT_EQ(heard(), (Lines{"station enter train/Player", "train enter station/Untagged"}));

    // Unlike hiding, this leaves the train object active, so its own listener still hears the
    // exit.
    train.getComponent<fw::BoxCollider>()->setEnabled(false);
    run(0.04);
    EXPECT_EQ(heard(), (Lines{"station exit train/Player", "train exit station/Untagged"}));
    train.getComponent<fw::BoxCollider>()->setEnabled(true);
    run(0.04);
    EXPECT_EQ(heard(), (Lines{"station enter train/Player", "train enter station/Untagged"}));
}

// The train's near face stays at x = 2.5. The station reaches 1 at size 2 and 4 at size 8, so
// growing it is enough to make them meet.
TEST_F(PhysicsTest, ResizedAndRescaledCollidersAreFollowed) {
    fw::GameObject& station = box("station", {0, 0, 0}, {2, 2, 2}, true);
    auto& volume = *station.getComponent<fw::BoxCollider>();
    fw::GameObject& train = box("train", {3, 0, 0});
    body(train, true);
    run(0.04);
    EXPECT_EQ(heard(), Lines{});

    volume.size = {8, 2, 8};
    run(0.04);
    EXPECT_EQ(heard(), (Lines{"station enter train/Untagged", "train enter station/Untagged"}));

    // Changed while hidden (to the default size, which a hidden collider's record also has).
    station.setActive(false);
    run(0.04);
    EXPECT_EQ(heard(), Lines{"train exit station/Untagged"});
    // At size 1 the station reaches only 0.5, short of the train, so showing it again must not
    // report an enter.
    volume.size = {1, 1, 1};
    station.setActive(true);
    run(0.04);
    EXPECT_EQ(heard(), Lines{}) << "shown again at its new size";

    // Scale multiplies the collider's size: 1 times 8 reaches 4 again, this time without touching
    // the size field.
    station.setLocalScale({8, 1, 8});
    run(0.04);
    EXPECT_EQ(heard(), (Lines{"station enter train/Untagged", "train enter station/Untagged"}));
}

TEST_F(PhysicsTest, DestroyedTriggerIsLeftOnceAndNeverHeardFromAgain) {
    for (bool afterTheStep : {false, true}) {
        SCOPED_TRACE(afterTheStep ? "destroyed after the frame's last step" : "destroyed before the step");
        fw::GameObject& station = box("station", {0, 0, 0}, {4, 2, 4}, true);
        fw::GameObject& train = box("train", {0, 0, 0});
        train.setTag("Player");
        body(train, true);
        auto& destroyer = engine.createObject("destroyer").addComponent<LateDestroyer>();
        run(0.04);
        EXPECT_EQ(heard(), (Lines{"station enter train/Player", "train enter station/Untagged"}));

        // Taken while the station still exists; afterwards the pointer is only compared, never
        // followed.
        const fw::Collider* stationCollider = station.getComponent<fw::BoxCollider>();
        if (afterTheStep)
            destroyer.target = &station;
        else
            station.destroy();
        // In both variants this single frame must deliver the exit, even when lateUpdate destroys
        // the station after the frame's physics step.
        engine.frame(0.02);
        ASSERT_EQ(journal.size(), 1u);
        EXPECT_EQ(journal[0].other, stationCollider);
        EXPECT_EQ(heard(), Lines{"train exit station/Untagged"});

        // Through the place where the station was, and back: nothing, and nothing breaks.
        train.addComponent<Mover>(0.5f);
        // 25 steps of 0.5 take the train from 0 to 12.5, well out of the old volume. The mover is
        // then removed so that the train stays where it is put back.
        run(0.5);
        train.getComponent<Mover>()->destroy();
        train.setPosition({0, 0, 0});
        run(0.1);
        EXPECT_EQ(heard(), Lines{});

        train.destroy();
        destroyer.gameObject().destroy();
        engine.frame(0.02);
    }
}

TEST_F(PhysicsTest, DestroyedBodyInsideATriggerIsLeft) {
    box("station", {0, 0, 0}, {4, 2, 4}, true);
    fw::GameObject& train = box("train", {0, 0, 0});
    train.setTag("Player");
    body(train, true);
    run(0.04);
    // Drops the two enter lines, leaving only what the destruction causes. The five frames that
    // follow would show an exit told twice.
    heard();
    train.destroy();
    run(0.1);
    EXPECT_EQ(heard(), Lines{"station exit train/Player"});
}

TEST_F(PhysicsTest, ACallbackThatUnloadsTheSceneEndsTheStepSafely) {
    // Two trains enter two stations in the same step; the first callback replaces the scene, which
    // removes every collider at once while the step is still telling.
    class SceneSwapper : public fw::Component {
    public:
        // The count lives in the test's own variable, since the swapper goes away with its scene.
        int* calls = nullptr;
        void onTriggerEnter(fw::Collider&) override {
            ++*calls;
            engine().replaceScene(std::make_unique<fw::Scene>("next", 1));
        }
    };
    int calls = 0;
    // Stations 20 apart and 4 deep keep the two pairs from touching each other.
    for (float z : {0.0f, 20.0f}) {
        fw::GameObject& station = box("station", {0, 0, z}, {4, 2, 4}, true);
        station.addComponent<SceneSwapper>().calls = &calls;
        fw::GameObject& train = box("train", {0, 0, z});
        body(train, true);
    }
    run(0.1);
    // Two pairs with two sides each make four callbacks due in that step; only the first is
    // delivered.
    EXPECT_EQ(calls, 1);
    // The station's listener came before the swapper; after the swap nobody is left to tell.
    EXPECT_EQ(heard(), Lines{"station enter train/Untagged"});
}

}  // namespace
}  // namespace physics_test
