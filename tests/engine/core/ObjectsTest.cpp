// References, hierarchy, finding, destroying and waiting routines.

#include "engine/core/Engine.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

namespace {

using fw::Engine;
using fw::GameObject;
using fw::Ref;
using fw::Vec3;

// Checks object lifetime, lookup, transforms and routines on a live Engine whose clock moves only
// by the step given to frame. A plain destroy marks its target at once, but the removal waits for
// the end of the frame, and from then on a Ref to it reads empty. The small components here report
// through members, or through pointers to counters owned by the test where the result is read
// after the component is gone. Plain references to objects are good only until the frame that
// removes them.
class Counter : public fw::Component {
public:
    int destroyed = 0;
    // The member count dies with the component, so a test that checks after the removal hands in
    // its own counter here. Null means no outside count is kept.
    int* destroyedTotal = nullptr;
    void onDestroy() override {
        ++destroyed;
        if (destroyedTotal) ++*destroyedTotal;
    }
};

class ObjectsTest : public ::testing::Test {
protected:
    ObjectsTest() { engine.log().setEcho(false); }
    // The parent takes ownership; the reference returned is good for as long as the parent keeps
    // the child.
    GameObject& child(GameObject& parent, const std::string& name) {
        return parent.addChild(std::make_unique<GameObject>(engine, name));
    }
    Engine engine;
};

TEST_F(ObjectsTest, RefsReadAbsentOnceTheTargetIsRemoved) {
    GameObject& train = engine.createObject("train");
    GameObject& wheel = child(train, "wheel");
    int total = 0;
    Counter& counter = wheel.addComponent<Counter>();
    counter.destroyedTotal = &total;
    Ref<GameObject> trainRef(train), wheelRef(wheel);
    Ref<Counter> counterRef(counter);
    // Refers to the same component through its base type, so it has to turn empty together with
    // counterRef.
    Ref<fw::Component> asBase = counterRef;

    train.destroy();
    EXPECT_TRUE(trainRef) << "removal waits for the end of the frame";
    EXPECT_TRUE(wheel.destroyRequested()) << "a child goes with its parent";
    EXPECT_EQ(engine.find("train"), nullptr) << "finding skips objects on their way out";
    // The removal happens in this call. Afterwards train, wheel and counter dangle, and only the
    // Refs and total may be read.
    engine.frame(0.01);

    EXPECT_FALSE(trainRef);
    EXPECT_FALSE(wheelRef);
    EXPECT_FALSE(counterRef);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(counterRef.get(), nullptr);
    EXPECT_EQ(total, 1);
}

TEST_F(ObjectsTest, DestroyingAComponentKeepsItsObject) {
    GameObject& object = engine.createObject("o");
    Ref<Counter> counter(object.addComponent<Counter>());
    counter->destroy();
    engine.frame(0.01);
    EXPECT_FALSE(counter);
    EXPECT_NE(engine.find("o"), nullptr);
    EXPECT_TRUE(object.components().empty());
}

TEST_F(ObjectsTest, TimedDestroyWaitsForGameTime) {
    Ref<GameObject> object(engine.createObject("temp"));
    object->destroy(0.5);
    // Four frames bring game time to about 0.4, short of the 0.5 asked for. The stopped frames add
    // nothing, and the last two reach about 0.6, so the result does not hang on whether steps of
    // 0.1 add up to exactly 0.5.
    for (int i = 0; i < 4; ++i) engine.frame(0.1);
    EXPECT_TRUE(object);
    engine.time().setTimeScale(0);  // stopped game time holds it
    for (int i = 0; i < 10; ++i) engine.frame(0.1);
    EXPECT_TRUE(object);
    engine.time().setTimeScale(1);
    engine.frame(0.1);
    engine.frame(0.1);
    EXPECT_FALSE(object);
}

TEST_F(ObjectsTest, ChildrenByNameAndPath) {
    GameObject& coin = engine.createObject("coin-box");
    GameObject& anim = child(coin, "coin-anim");
    GameObject& inner = child(anim, "coin");
    child(coin, "coin");
    anim.setActive(false);  // finding children includes hidden ones

    EXPECT_EQ(coin.findChild("coin-anim/coin"), &inner);
    EXPECT_EQ(coin.findChild("coin-anim"), &anim);
    // Two descendants are named "coin". A bare name has to match the direct child, although inner
    // comes first in a walk down the tree.
    EXPECT_EQ(coin.findChild("coin")->parent(), &coin);
    EXPECT_EQ(coin.findChild("coin-anim/missing"), nullptr);
    EXPECT_EQ(coin.findChild("missing/coin"), nullptr);
    EXPECT_EQ(inner.path(), "coin-box/coin-anim/coin");
    EXPECT_EQ(engine.activeScene().findPath("coin-box/coin-anim/coin"), &inner);
    // inner was never hidden itself; its parent "coin-anim" was, and that is enough for find to
    // pass it over.
    EXPECT_EQ(engine.find("coin-box/coin-anim/coin"), nullptr) << "find answers only active objects";
}

TEST_F(ObjectsTest, FindByTagIsInSceneOrderAndSkipsHiddenObjects) {
    GameObject& a = engine.createObject("a");
    GameObject& b = engine.createObject("b");
    GameObject& a1 = child(a, "a1");
    GameObject& hidden = engine.createObject("hidden");
    for (GameObject* o : {&a, &b, &a1, &hidden}) o->setTag("Player");
    hidden.setActive(false);
    // a1 was created after b but is listed before it: the walk goes down into a's children before
    // it reaches the next root.
    EXPECT_EQ(engine.findWithTag("Player"), (std::vector<GameObject*>{&a, &a1, &b}));
    EXPECT_EQ(engine.findWithTagFirst("Player"), &a);
    EXPECT_TRUE(engine.findWithTag("car").empty());
}

TEST_F(ObjectsTest, WorldTransformFollowsTheParent) {
    GameObject& piece = engine.createObject("piece");
    piece.setLocalPosition({10, 0, 5});
    piece.setLocalEulerAngles({0, 90, 0});
    GameObject& point = child(piece, "point");
    point.setLocalPosition({0, 0, 2});  // 2 units ahead of the piece

    // The heading of 90 turns the local +z offset to +x, so the point is at (10, 0, 5) + (2, 0, 0)
    // = (12, 0, 5).
    const Vec3 world = point.position();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(world, Vec3(12, 0, 5), 1e-5f))) << world.x << "," << world.z;
    EXPECT_NEAR(point.heading(), 90, 1e-3);

    // Re-parenting keeps the world position by default.
    point.setParent(nullptr);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(point.position(), Vec3(12, 0, 5), 1e-5f)));
    point.setParent(&piece);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(point.localPosition(), Vec3(0, 0, 2), 1e-4f)));
}

TEST_F(ObjectsTest, EulerAnglesRoundTrip) {
    struct Case {
        Vec3 euler;
    } cases[] = {{{0, 0, 0}},    {{0, 90, 0}},    {{0, 270, 0}},
                 {{30, 45, 10}}, {{350, 180, 5}}, {{10, 359.5f, 0}}};
    for (const Case& c : cases) {
        // Angles are compared number by number, so 350 has to come back as 350 and not as -10,
        // though both are the same rotation.
        const Vec3 back = fw::eulerFromQuat(fw::quatFromEuler(c.euler));
        EXPECT_TRUE(glm::all(glm::epsilonEqual(back, c.euler, 1e-3f)))
            << c.euler.x << "," << c.euler.y << "," << c.euler.z << " -> " << back.x << "," << back.y << ","
            << back.z;
    }
    // A heading of +90 turns forward (+z) to +x.
    const Vec3 forward = fw::quatFromEuler({0, 90, 0}) * Vec3(0, 0, 1);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(forward, Vec3(1, 0, 0), 1e-6f)));
}

class Waiter : public fw::Component {
public:
    std::vector<std::string> events;
    bool flag = false;
    fw::Routine run() {
        co_await fw::waitSeconds(1);
        events.push_back("game");
        co_await fw::waitRealSeconds(1);
        events.push_back("real");
        // The condition reads flag through this, so the component has to live for as long as the
        // routine waits on it.
        co_await fw::waitUntil([this] { return flag; });
        events.push_back("until");
        // Awaiting a routine runs it to its end before this one goes on. It starts at once, which
        // is why "until" and "inner" appear in the same frame.
        co_await inner();
        events.push_back("after inner");
    }
    fw::Routine inner() {
        events.push_back("inner");
        co_await fw::nextFrame();
        events.push_back("inner done");
    }
};

TEST_F(ObjectsTest, RoutinesWaitOnTheirClocks) {
    // Steps of 1/8 s add up exactly, so "one second" is eight frames.
    Waiter& waiter = engine.createObject("w").addComponent<Waiter>();
    waiter.startRoutine(waiter.run());
    engine.time().setTimeScale(0);
    for (int i = 0; i < 20; ++i) engine.frame(0.125);
    EXPECT_TRUE(waiter.events.empty()) << "game-time waits stand still while game time is stopped";
    engine.time().setTimeScale(1);
    for (int i = 0; i < 8; ++i) engine.frame(0.125);
    EXPECT_EQ(waiter.events, std::vector<std::string>{"game"});
    engine.time().setTimeScale(0);  // real-time waits go on regardless
    for (int i = 0; i < 8; ++i) engine.frame(0.125);
    EXPECT_EQ(waiter.events, (std::vector<std::string>{"game", "real"}));
    // flag is still false, so this frame has to leave the routine waiting. If the wait ended here,
    // "inner done" would already show up in the next check.
    engine.frame(0.125);
    waiter.flag = true;
    engine.frame(0.125);
    EXPECT_EQ(waiter.events, (std::vector<std::string>{"game", "real", "until", "inner"}));
    engine.frame(0.125);
    EXPECT_EQ(waiter.events,
              (std::vector<std::string>{"game", "real", "until", "inner", "inner done", "after inner"}));
    EXPECT_EQ(waiter.runningRoutines(), 0u);
}

class Looper : public fw::Component {
public:
    // Has to be set before a routine starts: loop writes through it in its first step, with no
    // null check.
    int* ticks = nullptr;
    fw::Routine loop() {
        for (;;) {
            ++*ticks;
            co_await fw::nextFrame();
        }
    }
    fw::Routine stopSelf() {
        co_await fw::nextFrame();
        // A coroutine may only be destroyed while it is suspended, so this call cannot tear down
        // the one it is running in. The routine goes on to the wait below and is not resumed from
        // there.
        stopAllRoutines();  // from inside a running routine
        co_await fw::nextFrame();
        ++*ticks;  // never reached
    }
};

TEST_F(ObjectsTest, RoutinesStopWithTheirObject) {
    int ticks = 0;
    Ref<GameObject> object(engine.createObject("loop"));
    Looper& looper = object->addComponent<Looper>();
    looper.ticks = &ticks;
    looper.startRoutine(looper.loop());
    EXPECT_EQ(ticks, 1) << "a routine runs at once up to its first wait";
    engine.frame(0.01);
    engine.frame(0.01);
    EXPECT_EQ(ticks, 3);
    object->destroy();
    engine.frame(0.01);  // still steps in its last frame
    const int last = ticks;
    engine.frame(0.01);
    EXPECT_EQ(ticks, last);
    EXPECT_FALSE(object);
}

TEST_F(ObjectsTest, ARoutineCanStopItsOwnComponentsRoutines) {
    int ticks = 0;
    Looper& looper = engine.createObject("loop").addComponent<Looper>();
    looper.ticks = &ticks;
    looper.startRoutine(looper.stopSelf());
    // The first frame resumes the routine and stops it; the others would carry it past its second
    // wait to the increment if it were still running.
    for (int i = 0; i < 4; ++i) engine.frame(0.01);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(looper.runningRoutines(), 0u);
}

TEST_F(ObjectsTest, HidingAnObjectStopsItsRoutines) {
    int ticks = 0;
    GameObject& object = engine.createObject("loop");
    Looper& looper = object.addComponent<Looper>();
    looper.ticks = &ticks;
    looper.startRoutine(looper.loop());
    // Hiding ends the loop for good instead of pausing it, so ticks keeps the 1 from the step made
    // inside startRoutine even after the object is shown again.
    object.setActive(false);
    object.setActive(true);
    engine.frame(0.01);
    EXPECT_EQ(ticks, 1);
}

}  // namespace
