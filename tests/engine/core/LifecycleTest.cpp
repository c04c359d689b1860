// The frame's order of callbacks, and what happens to objects across destroys and scene loads.

#include "engine/core/Engine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using fw::Engine;
using fw::GameObject;
using fw::Scene;

// Writes every callback it gets into a shared journal as "name.callback".
class Recorder : public fw::Component {
public:
    // The journal is borrowed, not owned: it must outlive the component, because onDestroy still
    // writes to it.
    explicit Recorder(std::vector<std::string>* journal) : journal_(journal) {}
    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onGUI() override { note("onGUI"); }
    void onTapReleased() override { note("onTapReleased"); }
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }
    void onDestroy() override { note("onDestroy"); }

private:
    // The object's name is read at the moment of the call, so recorders on different objects can
    // share one journal and still be told apart.
    void note(const char* what) { journal_->push_back(gameObject().name() + "." + what); }
    std::vector<std::string>* journal_;
};

// Builds scenes in code, as a scene file would.
class CodeScenes : public fw::SceneSource {
public:
    // The positions here match the build indexes that buildScene gives: "first" is 0 and "second"
    // is 1.
    std::vector<std::string> scenes{"first", "second"};
    // Must be set before the first scene is built, because the recorders copy this pointer and
    // write through it from awake on.
    std::vector<std::string>* journal = nullptr;

    const std::vector<std::string>& buildList() const override { return scenes; }
    std::unique_ptr<Scene> buildScene(Engine& engine, std::string_view name) override {
        // An unknown name gets -1 and throws before anything is built, so no half-made scene is
        // left behind; the failed-load test relies on this.
        const int index = name == "first" ? 0 : name == "second" ? 1 : -1;
        if (index < 0) throw std::runtime_error("no scene '" + std::string(name) + "'");
        auto scene = std::make_unique<Scene>(std::string(name), index);
        // The object takes its name from the scene: "first" gives "first-object", the name the
        // tests look for in the journal and in find().
        auto object = std::make_unique<GameObject>(engine, std::string(name) + "-object");
        object->addComponent<Recorder>(journal);
        scene->addRoot(std::move(object));
        return scene;
    }
    // Takes any path, listed or not, and names the object after it.
    std::unique_ptr<GameObject> buildTemplate(Engine& engine, std::string_view path) override {
        auto object = std::make_unique<GameObject>(engine, std::string(path));
        object->addComponent<Recorder>(journal);
        return object;
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    LifecycleTest() {
        scenes.journal = &journal;
        engine.setSceneSource(&scenes);
        // Messages are still kept in log().lines(), which the tests about failures read.
        engine.log().setEcho(false);
    }
    // The journal since the last call.
    std::vector<std::string> take() { return std::exchange(journal, {}); }

    // The declaration order matters: members are destroyed from the last to the first, so the
    // engine goes while the scene source and the journal it points into still exist.
    std::vector<std::string> journal;
    CodeScenes scenes;
    Engine engine;
};

TEST_F(LifecycleTest, FrameOrderAndFixedStepsFollowGameTime) {
    // Objects of a loaded scene wake inside the load itself, before any frame has run.
    ASSERT_TRUE(engine.loadSceneNow("first"));
    EXPECT_EQ(take(), std::vector<std::string>{"first-object.awake"});

    // 30 frames a second against fixed steps of 0.02 s: one fixed step in the first frame, two in
    // the second.
    engine.frame(1.0 / 30);
    EXPECT_EQ(take(), (std::vector<std::string>{"first-object.start", "first-object.fixedUpdate",
                                                "first-object.update", "first-object.lateUpdate",
                                                "first-object.onGUI"}));
    // The first frame used 0.02 of its 0.0333 s and left 0.0133; adding 0.0333 gives 0.0467,
    // enough for two steps with 0.0067 left over.
    engine.frame(1.0 / 30);
    EXPECT_EQ(take(), (std::vector<std::string>{"first-object.fixedUpdate", "first-object.fixedUpdate",
                                                "first-object.update", "first-object.lateUpdate",
                                                "first-object.onGUI"}));

    // Stopped game time: no fixed steps, but the frame goes on.
    engine.time().setTimeScale(0);
    engine.frame(1.0 / 30);
    EXPECT_EQ(take(), (std::vector<std::string>{"first-object.update", "first-object.lateUpdate",
                                                "first-object.onGUI"}));
    // Real time counts all three frames, while game time stays at the two that ran before the
    // scale became 0.
    EXPECT_DOUBLE_EQ(engine.time().realtimeSinceStartup(), 3.0 / 30);
    EXPECT_DOUBLE_EQ(engine.time().time(), 2.0 / 30);
    EXPECT_DOUBLE_EQ(engine.time().smoothDeltaTime(), 0);
}

TEST_F(LifecycleTest, SceneLoadHappensAtTheEndOfTheFrame) {
    ASSERT_TRUE(engine.loadSceneNow("first"));
    GameObject& keeper = engine.createObject("keeper");
    keeper.addComponent<Recorder>(&journal);
    engine.dontDestroyOnLoad(keeper);
    // This frame uses up the starts, so that after take() the journal holds nothing but what the
    // next frames repeat.
    engine.frame(0.001);  // too short for a fixed step
    take();

    // Unlike loadSceneNow, this just leaves a request that the coming frame carries out.
    engine.loadScene("second");
    EXPECT_EQ(engine.sceneName(), "first");  // not yet
    engine.frame(0.001);                     // too short for a fixed step
    // The whole frame runs in the old scene, then the old objects go and the new ones wake up;
    // the persistent object lives on and starts nothing again.
    EXPECT_EQ(take(),
              (std::vector<std::string>{"first-object.update", "keeper.update", "first-object.lateUpdate",
                                        "keeper.lateUpdate", "first-object.onGUI", "keeper.onGUI",
                                        "first-object.onDestroy", "second-object.awake"}));
    EXPECT_EQ(engine.sceneName(), "second");
    EXPECT_EQ(engine.sceneBuildIndex(), 1);
    engine.frame(0.001);  // too short for a fixed step
    // The keeper comes after the loaded scene's object in every phase, although it is now the
    // older of the two, and it has no second start.
    EXPECT_EQ(take(), (std::vector<std::string>{"second-object.start", "second-object.update",
                                                "keeper.update", "second-object.lateUpdate",
                                                "keeper.lateUpdate", "second-object.onGUI", "keeper.onGUI"}));
    // The first scene is missing from this list because it was loaded with loadSceneNow, not
    // requested through loadScene.
    EXPECT_EQ(engine.sceneLoadRequests(), std::vector<std::string>{"second"});
}

// Makes a new object with a recorder when it starts, as a menu builds a screen.
class StartSpawner : public fw::Component {
public:
    explicit StartSpawner(std::vector<std::string>* journal) : journal_(journal) {}
    // The new object appears while the engine is still giving out starts, so its own start is not
    // part of the same frame.
    void start() override { engine().createObject("spawned").addComponent<Recorder>(journal_); }

private:
    std::vector<std::string>* journal_;
};

TEST_F(LifecycleTest, AnObjectMadeInAnotherStartStartsTheNextFrame) {
    ASSERT_TRUE(engine.loadSceneNow("first"));
    engine.createObject("spawner").addComponent<StartSpawner>(&journal);
    engine.frame(0.001);
    // Dropping the first frame's entries means that the searches below can match nothing but the
    // second frame.
    take();
    // It woke as it was made; its own first frame is the next one, however quiet the tree is then.
    engine.frame(0.001);
    // Looks for single entries instead of comparing the whole list, since first-object writes to
    // the same journal.
    const std::vector<std::string> next = take();
    EXPECT_NE(std::find(next.begin(), next.end(), "spawned.start"), next.end());
    EXPECT_NE(std::find(next.begin(), next.end(), "spawned.update"), next.end());
}

TEST_F(LifecycleTest, AFailedLoadKeepsTheRunningScene) {
    ASSERT_TRUE(engine.loadSceneNow("first"));
    engine.loadScene("missing");
    // The scene source throws for "missing" during this frame. The exception must end inside the
    // engine and become a log line, and the old scene must not have been torn down by then.
    engine.frame(0.01);
    EXPECT_EQ(engine.sceneName(), "first");
    EXPECT_NE(engine.find("first-object"), nullptr);
    // Stops the test here on an empty log, since back() on an empty vector is undefined.
    ASSERT_FALSE(engine.log().lines().empty());
    EXPECT_EQ(engine.log().lines().back().level, fw::LogLevel::Error);
}

TEST_F(LifecycleTest, HiddenObjectsWakeWhenShownAndStartNextFrame) {
    ASSERT_TRUE(engine.loadSceneNow("first"));
    GameObject& parent = engine.createObject("parent");
    // Hidden before the child is attached; with an active parent the child would already wake when
    // it joins the tree, and the wake-up checked below would have nothing left to show.
    parent.setActive(false);
    auto child = std::make_unique<GameObject>(engine, "child");
    child->addComponent<Recorder>(&journal);
    parent.addChild(std::move(child));
    take();
    engine.frame(0.01);
    // Reads the journal without emptying it, which is why a take() follows.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "child.update"), 0);
    take();

    parent.setActive(true);
    // The wake-up happens inside setActive itself, with no frame in between.
    EXPECT_EQ(take(), std::vector<std::string>{"child.awake"});
    engine.frame(0.01);
    const auto frame = take();
    // first-object had its start in the earlier frame, so the child's is the one start due here
    // and must lead the list.
    EXPECT_EQ(frame[0], "child.start");  // starts come first in the frame
}

TEST_F(LifecycleTest, TapsGoToTheObjectPressedAndReleasedOn) {
    ASSERT_TRUE(engine.loadSceneNow("first"));
    GameObject* target = engine.find("first-object");
    GameObject* other = engine.instantiate("other");
    ASSERT_NE(other, nullptr);
    GameObject* under = target;
    // The picker ignores the position and answers with whatever `under` points to at that moment.
    // It holds `under` by reference, so the test can change the object beneath a pointer that
    // stays still.
    engine.setPicker([&](fw::Vec2) { return under; });
    engine.frame(0.01);
    take();

    // Empties the whole journal and keeps the taps, so a call reports what came since the previous
    // take.
    const auto taps = [&] {
        std::vector<std::string> got;
        for (const auto& line : take())
            if (line.find("onTapReleased") != std::string::npos) got.push_back(line);
        return got;
    };
    engine.input().pointerPressed({10, 10});
    engine.frame(0.01);
    engine.input().pointerReleased({10, 10});
    engine.frame(0.01);
    EXPECT_EQ(taps(), std::vector<std::string>{"first-object.onTapReleased"});

    // Pressed on one object and released on another: no tap.
    engine.input().pointerPressed({10, 10});
    engine.frame(0.01);
    // The pointer is released at the same point as it was pressed, so the picked object alone
    // decides that this is no tap.
    under = other;
    engine.input().pointerReleased({10, 10});
    engine.frame(0.01);
    EXPECT_TRUE(taps().empty());
}

TEST_F(LifecycleTest, ApplicationPauseReachesActiveComponents) {
    ASSERT_TRUE(engine.loadSceneNow("first"));
    engine.frame(0.01);
    take();
    // Both calls reach the components directly: no frame runs before the journal is read.
    engine.setApplicationPaused(true);
    engine.setApplicationPaused(false);
    EXPECT_EQ(take(), (std::vector<std::string>{"first-object.pause", "first-object.resume"}));
}

// The pattern of the game's service objects: the first copy survives scene loads; a copy placed in a
// later scene finds it and destroys itself.
class Service : public fw::Component {
public:
    // Static, so it outlives the engine of a single test. Tests that use it reset it before and
    // after, or a later test would start with what an earlier one left here.
    static inline fw::Ref<Service> instance;
    void awake() override {
        // The first copy finds no instance and goes on to register itself; a later one finds
        // another component there and leaves before touching `instance`.
        if (instance && instance.get() != this) {
            gameObject().destroy();
            return;
        }
        instance = this;
        // Moves the object to the persistent scene in the middle of its own awake, which is the
        // case the last Service test is about.
        engine().dontDestroyOnLoad(gameObject());
    }
};

TEST_F(LifecycleTest, ASecondServiceCopyDestroysItself) {
    Service::instance.reset();
    ASSERT_TRUE(engine.loadSceneNow("first"));
    engine.createObject("service-1").addComponent<Service>();
    engine.frame(0.01);
    ASSERT_TRUE(engine.loadSceneNow("second"));
    engine.createObject("service-2").addComponent<Service>();
    // The second copy asks for its destruction in awake; the checks come after a full frame, when
    // the object must be gone from find() and from the search by type.
    engine.frame(0.01);

    ASSERT_TRUE(Service::instance);
    EXPECT_EQ(Service::instance->gameObject().name(), "service-1");
    EXPECT_EQ(engine.find("service-2"), nullptr);
    EXPECT_EQ(engine.findObjectsOfType<Service>().size(), 1u);
    Service::instance.reset();
}

// The service is the first root and leaves the scene while the engine is waking that scene's
// roots. A walk by index over the shrinking list would step from 0 to 1 and miss "next", which has
// just moved to 0.
TEST_F(LifecycleTest, AServiceLeavingItsSceneDuringAwakeDoesNotSkipTheNextObject) {
    Service::instance.reset();
    auto scene = std::make_unique<Scene>("first", 0);
    auto service = std::make_unique<GameObject>(engine, "service");
    service->addComponent<Service>();
    scene->addRoot(std::move(service));
    auto next = std::make_unique<GameObject>(engine, "next");
    next->addComponent<Recorder>(&journal);
    scene->addRoot(std::move(next));
    // Wakes the new scene's objects before it returns, so the journal can be read without a frame.
    engine.replaceScene(std::move(scene));
    EXPECT_EQ(take(), std::vector<std::string>{"next.awake"});
    EXPECT_EQ(Service::instance->gameObject().scene(), &engine.persistentScene());
    Service::instance.reset();
}

}  // namespace

namespace {

// Throws `Error` from its first frame.
template <class Error>
class FailsToStart : public fw::Component {
public:
    // `Error` must be constructible from a string literal, which is why NoMemory below has a
    // constructor that takes one.
    void start() override { throw Error("no room"); }
};

TEST_F(LifecycleTest, OutOfMemoryInAFirstFrameEndsTheRunWhereAnotherFailureIsLogged) {
    ASSERT_TRUE(engine.loadSceneNow("first"));
    engine.createObject("plain").addComponent<FailsToStart<std::runtime_error>>();
    // An ordinary exception from start is caught by the engine and turned into a log line made of
    // the object's name and the exception's text.
    EXPECT_NO_THROW(engine.frame(1.0 / 30));
    ASSERT_FALSE(engine.log().lines().empty());
    EXPECT_EQ(engine.log().lines().back().text, "start of 'plain' failed: no room");

    // std::bad_alloc cannot carry a message, so the text is taken and dropped. As a derived type
    // it also checks that the engine recognises running out of memory by the base class.
    struct NoMemory : std::bad_alloc {
        explicit NoMemory(const char*) {}
    };
    engine.createObject("hungry").addComponent<FailsToStart<NoMemory>>();
    EXPECT_THROW(engine.frame(1.0 / 30), std::bad_alloc) << "the level would play on as one never begun";
    // The failure is logged before it is passed on. The search stops short of the reason, because
    // "no room" was dropped by NoMemory.
    EXPECT_NE(engine.log().lines().back().text.find("start of 'hungry' failed"), std::string::npos);
    engine.clear();
}

}  // namespace
