// A locomotive and two wagons through a switch: the switch refuses taps for as long as any bogie of
// the train is on it, not only until the first one has left.

#include "TrainFixture.hpp"

#include "game/track/Railway_2x2_bifurc.hpp"

namespace {

class SwitchWithWagonsTest : public TrainTest {
protected:
    // A tap on the object, as the sim's "tap PATH" gives one: pressed and released over it.
    void tap(fw::GameObject& object) {
        engine.setTapTarget(&object);
        engine.input().pointerPressed({640, 360});
        frame();
        engine.input().pointerReleased({640, 360});
        frame();
    }
};

TEST_F(SwitchWithWagonsTest, ATapWhileAnyBogieOfTheTrainIsOnTheSwitchIsRefused) {
    // A type-1 switch at the corner (2.5, 2.5): its straight branch runs along z = 0 from x = -2.5 to
    // 7.5. The train comes in from +x and leaves along the straight towards -x.
    fw::GameObject* root =
        engine.instantiate("Railway_2x2_bifurc_1", fw::Vec3(2.5f, 0, 2.5f), fw::Quat(1, 0, 0, 0));
    ASSERT_NE(root, nullptr);
    Railway_2x2_bifurc& sw = *root->findChild("Railway_2x2_bifurc")->getComponent<Railway_2x2_bifurc>();
    line(2, 9);    // in, x = 10 to 45
    line(-8, -1);  // out, x = -40 to -5
    std::vector<TrainMovement*> train = {
        &vehicle("locomotive", "locomotive", {13, 0, 0}, 180, 1),
        &vehicle("wagon", "wagon_1", {18.5f, 0, 0}, 180, 1),
        &vehicle("wagon", "wagon_2", {24, 0, 0}, 180, 1),
    };
    frame();
    std::vector<const TrainWheelsMove*> bogies;
    for (const TrainMovement* v : train) {
        bogies.push_back(v->train_del.get());
        bogies.push_back(v->train_tras.get());
    }
    const auto onSwitch = [&] {
        int n = 0;
        for (const TrainWheelsMove* b : bogies) n += b->currentVia.get() == &sw;
        return n;
    };

    // Every step, the switch knows a train is on it exactly while one of its bogies is.
    bool tapped = false;
    int steps = 0;
    for (; steps < 600 && (!tapped || onSwitch() > 0); ++steps) {
        frame();
        ASSERT_EQ(sw.hay_tren, onSwitch() > 0) << "step " << steps;
        const bool frontHasLeft =
            bogies[0]->currentVia && bogies[0]->currentVia.get() != &sw && bogies[0]->nextx < -2.5f;
        if (!tapped && frontHasLeft && onSwitch() > 0) {
            const int errors = played("error");
            tap(sw.gameObject());
            EXPECT_GT(onSwitch(), 0) << "still on during the tap";
            EXPECT_EQ(WorldUpdater::num_clicks, 0) << "refused, not counted";
            EXPECT_EQ(sw.state, Railway_2x2_bifurc::MODO_RECTA);
            EXPECT_EQ(played("error"), errors + 1);
            tapped = true;
        }
    }
    ASSERT_TRUE(tapped);
    ASSERT_EQ(onSwitch(), 0) << "the whole train has passed";
    EXPECT_FALSE(sw.hay_tren);
    tap(sw.gameObject());
    EXPECT_EQ(WorldUpdater::num_clicks, 1);
    EXPECT_EQ(sw.state, Railway_2x2_bifurc::MODO_CURVA);
    for (const TrainMovement* v : train) EXPECT_EQ(v->descarrilado, 0) << v->gameObject().name();
}

TEST_F(SwitchWithWagonsTest, ABogieThatIsDestroyedOnTheSwitchNoLongerHoldsIt) {
    fw::GameObject* root =
        engine.instantiate("Railway_2x2_bifurc_1", fw::Vec3(2.5f, 0, 2.5f), fw::Quat(1, 0, 0, 0));
    ASSERT_NE(root, nullptr);
    Railway_2x2_bifurc& sw = *root->findChild("Railway_2x2_bifurc")->getComponent<Railway_2x2_bifurc>();
    fw::GameObject& a = engine.createObject("a");
    fw::GameObject& b = engine.createObject("b");
    for (fw::GameObject* o : {&a, &b}) {
        o->setTag("trainpoint");
        o->addComponent<TrainWheelsMove>();
    }
    frame();
    sw.OnTriggerEnterNew(a);
    sw.OnTriggerEnterNew(b);
    sw.OnTriggerExitNew(a);
    EXPECT_TRUE(sw.hay_tren) << "b is still on";
    b.destroy();
    frames(2);  // gone at the end of the first, forgotten in the next physics step
    EXPECT_FALSE(sw.hay_tren);
    tap(sw.gameObject());
    EXPECT_EQ(WorldUpdater::num_clicks, 1);
}

}  // namespace
