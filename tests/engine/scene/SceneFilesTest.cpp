// Scene and template files: what a good file builds, and how a bad one is reported.

#include "engine/core/Engine.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneFiles.hpp"

#include <gtest/gtest.h>

namespace {

// A component with a field of each kind that the scene files fill in, which also records what was
// already set when it awoke.
class Probe : public fw::Component {
public:
    int count = 0;
    std::string label;
    fw::Ref<fw::GameObject> target;
    fw::Color tint;
    std::vector<float> weights;
    fw::Vec3 offset{0, 0, 0};
    int awakeTargets = -1;  // whether the reference was set before awake
    // Together with the initial -1 this tells three cases apart: -1 if awake never ran, 0 if it
    // ran without a target, 1 if the target was already there.
    void awake() override { awakeTargets = target ? 1 : 0; }
};

class SceneFilesTest : public ::testing::Test {
protected:
    SceneFilesTest() {
        // The names given here are the ones the scene files use, and they come back in error
        // messages as "Probe.count". The registry is filled after `files` was built on it, but
        // before a scene is loaded.
        registry.add<Probe>("Probe")
            .field("count", &Probe::count)
            .field("label", &Probe::label)
            .field("target", &Probe::target)
            .field("tint", &Probe::tint)
            .field("weights", &Probe::weights)
            .field("offset", &Probe::offset);
        engine.setSceneSource(&files);
        engine.log().setEcho(false);
    }
    // Calls buildScene directly, so the exception arrives here instead of going through the
    // engine. A scene that builds without error gives an empty text, which then fails the search
    // for the expected message.
    std::string errorOf(const std::string& scene) {
        try {
            files.buildScene(engine, scene);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }

    // The order of these members matters: `files` is built with the registry and the engine is
    // given a pointer to `files`, so the engine has to be destroyed first.
    fw::ComponentRegistry registry;
    fw::SceneFiles files{std::string(FERROWICK_TEST_DIR) + "/fixtures", registry};
    fw::Engine engine;
};

TEST_F(SceneFilesTest, AGoodSceneBuildsObjectsTemplatesOverridesAndReferences) {
    ASSERT_TRUE(engine.loadSceneNow("good"));
    EXPECT_EQ(engine.sceneName(), "good");
    EXPECT_EQ(engine.sceneBuildIndex(), 0);

    fw::GameObject* camera = engine.find("Main Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->tag(), "MainCamera");
    EXPECT_NEAR(camera->heading(), 90, 1e-3);

    fw::GameObject* lamp = engine.find("lamp-1");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->tag(), "light") << "the template's values stay unless overridden";
    Probe* lampProbe = lamp->getComponent<Probe>();
    EXPECT_EQ(lampProbe->count, 7) << "override";
    EXPECT_EQ(lampProbe->label, "lamp");
    fw::GameObject* bulb = lamp->findChild("bulb");
    ASSERT_NE(bulb, nullptr);
    EXPECT_FALSE(bulb->activeSelf());
    EXPECT_EQ(lampProbe->target.get(), bulb) << "a reference inside a template points into its own copy";
    EXPECT_EQ(lampProbe->awakeTargets, 1) << "references are set before awake";
    EXPECT_EQ(bulb->getComponent<Probe>()->awakeTargets, -1) << "a hidden object is not awoken";

    Probe* panel = engine.find("panel")->getComponent<Probe>();
    // A reference in the scene itself can reach inside an object made from a template, even to a
    // hidden child.
    EXPECT_EQ(panel->target.get(), bulb);
    // A colour channel of 128 out of 255 becomes about 0.502, not 0.5.
    EXPECT_NEAR(panel->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_EQ(panel->weights, (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(panel->offset, fw::Vec3(1, 2, 3));

    // Two copies of one template are independent.
    fw::GameObject* copy = engine.instantiate("Lamp");
    ASSERT_NE(copy, nullptr);
    // The 7 above belongs to the scene's own lamp; a fresh copy has the template's 1, and its
    // target is its own bulb rather than the first lamp's.
    EXPECT_EQ(copy->getComponent<Probe>()->count, 1);
    EXPECT_EQ(copy->getComponent<Probe>()->target.get(), copy->findChild("bulb"));
}

TEST_F(SceneFilesTest, BadFilesNameFileLineColumnObjectAndField) {
    const std::string dir = std::string(FERROWICK_TEST_DIR) + "/fixtures/";
    // `message` need only be a part of the error. For bad_syntax that is just the position, so the
    // parser's wording can change without breaking this test.
    struct Case {
        const char* scene;
        std::string message;
    } cases[] = {
        {"bad_field", dir + "scenes/bad_field.scene:5:67: object 'holder/probe', field 'Probe.count': "
                            "expected an integer"},
        {"bad_syntax", dir + "scenes/bad_syntax.scene:4:5: "},
        {"bad_ref", dir + "scenes/bad_ref.scene:1:71: object 'p', field 'Probe.target': no object at "
                          "'nowhere/at-all'"},
        {"bad_type", dir + "scenes/bad_type.scene:1:52: unknown component type 'NoSuchThing'"},
        {"bad_prefab", dir + "scenes/bad_prefab.scene:1:25: bad template path '../../../etc/passwd'"},
        {"self_nesting", "templates nest too deep"},
        {"missing_file", dir + "scenes/missing_file.scene"},
        {"not_listed", "no scene 'not_listed' in the build list"},
    };
    // The rows cover different stages: the syntax, the value of a field, a reference, a component
    // type, a template path leading out of its folder, a template that contains itself, and scenes
    // that cannot be found.
    for (const Case& c : cases) {
        const std::string error = errorOf(c.scene);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.scene << ": " << error;
    }
}

// A scene that fails to load must not cost the player the one that is running, so the old objects
// have to stay until the new scene is known to be good.
TEST_F(SceneFilesTest, ABadSceneLeavesTheRunningSceneAsItWas) {
    ASSERT_TRUE(engine.loadSceneNow("good"));
    engine.frame(0.01);
    // Unlike errorOf, this goes through the engine: the failure must not escape as an exception
    // from here or from the next frame, but end up as the last line of the log, still with its
    // position.
    engine.loadScene("bad_field");
    engine.frame(0.01);
    EXPECT_EQ(engine.sceneName(), "good");
    EXPECT_NE(engine.find("lamp-1"), nullptr);
    ASSERT_FALSE(engine.log().lines().empty());
    EXPECT_NE(engine.log().lines().back().text.find("bad_field.scene:5:67"), std::string::npos);
}

}  // namespace
