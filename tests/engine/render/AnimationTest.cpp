// Keyframed clips played by name, as the switch and its lever play theirs.

#include "engine/core/Engine.hpp"
#include "engine/render/Animation.hpp"

#include <gtest/gtest.h>

namespace {

using fw::Vec3;

// The name "clip" given to the parser becomes the file part of its error positions, as in
// "clip:1:39". Parse errors pass through to the caller.
fw::AnimationClip readClip(const std::string& text) {
    fw::LoadContext context;
    fw::AnimationClip clip;
    fw::FieldCodec<fw::AnimationClip>::read(fw::Json::parse(text, "clip"), context, clip);
    return clip;
}

// A lever with a child "handle" and two clips on the lever's Animation. A track with a path moves
// the child of that name, and one without a path moves the lever itself.
class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() {
        engine.log().setEcho(false);
        fw::GameObject& lever = engine.createObject("lever");
        handle = &lever.addChild(std::make_unique<fw::GameObject>(engine, "handle"));
        animation = &lever.addComponent<fw::Animation>();
        // A key is a time followed by x, y and z. This clip gives no length or loop, so it runs
        // once and lasts until its last key at 0.5 s.
        animation->clips.push_back(readClip(R"({"name": "lever_01", "tracks": [
            {"path": "handle", "property": "rotation", "keys": [[0, 0, 0, 0], [0.5, 0, 0, 60]]},
            {"path": "handle", "property": "position", "keys": [[0, 0, 0, 0], [0.25, 0, 1, 0], [0.5, 0, 0, 0]]}]})"));
        animation->clips.push_back(readClip(R"({"name": "spin", "loop": true, "length": 1,
            "tracks": [{"property": "scale", "keys": [[0, 1, 1, 1], [1, 3, 3, 3]]}]})"));
    }
    // The default step of 0.125 is exact in binary, so two frames are exactly 0.25 s and the
    // checks can fall right on a key.
    void frames(int count, double step = 0.125) {
        for (int i = 0; i < count; ++i) engine.frame(step);
    }

    fw::Engine engine;
    // Both pointers lead to objects held by the engine, so they must not be used after it is gone.
    fw::GameObject* handle = nullptr;
    fw::Animation* animation = nullptr;
};

TEST_F(AnimationTest, AClipRunsOnGameTimeAndStopsAtItsEnd) {
    EXPECT_FLOAT_EQ(animation->length("lever_01"), 0.5f) << "the length defaults to the last key";
    ASSERT_TRUE(animation->play("lever_01"));
    EXPECT_TRUE(animation->isPlaying("lever_01"));
    frames(2);  // 0.25 s
    // Half way between the keys at 0 and 0.5 s the rotation is half of 60, while the position sits
    // exactly on its middle key.
    EXPECT_NEAR(handle->localEulerAngles().z, 30, 1e-3);
    EXPECT_NEAR(handle->localPosition().y, 1, 1e-6);

    engine.time().setTimeScale(0);
    // Ten frames are 1.25 s of real time, far past the end of a 0.5 s clip if it ran on unscaled
    // time.
    frames(10);
    EXPECT_TRUE(animation->isPlaying()) << "a paused game holds the clip";
    engine.time().setTimeScale(1);

    frames(2);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_NEAR(handle->localEulerAngles().z, 60, 1e-3) << "it ends on its last frame";
    EXPECT_NEAR(handle->localPosition().y, 0, 1e-6);
}

TEST_F(AnimationTest, LoopsWrapAndUnknownClipsAreRefused) {
    ASSERT_TRUE(animation->play("spin"));
    frames(10);  // 1.25 s into a 1 s loop
    EXPECT_TRUE(animation->isPlaying("spin"));
    // 1.25 s wraps to 0.25 s, a quarter of the way from scale 1 to 3: 1 + 2 * 0.25 = 1.5.
    EXPECT_NEAR(animation->gameObject().localScale().x, 1.5f, 1e-5);

    EXPECT_FALSE(animation->play("1direccio1"));
    EXPECT_TRUE(animation->isPlaying("spin")) << "a refused play leaves the running clip alone";
    EXPECT_FLOAT_EQ(animation->length("1direccio1"), 0);
}

TEST_F(AnimationTest, AClipCanBePutPartWayThroughBeforeOrWhileItPlays) {
    ASSERT_TRUE(animation->setNormalizedTime("spin", 0.25f));  // not playing: where it will start
    EXPECT_FALSE(animation->isPlaying());
    ASSERT_TRUE(animation->play("spin"));
    // No frame has run since play, so play itself must apply the starting pose.
    EXPECT_NEAR(animation->gameObject().localScale().x, 1.5f, 1e-5);
    frames(2);
    EXPECT_NEAR(animation->time(), 0.5f, 1e-6);
    EXPECT_NEAR(animation->gameObject().localScale().x, 2.0f, 1e-5);

    ASSERT_TRUE(animation->setNormalizedTime("spin", 0.9f));  // playing: jumps at once
    EXPECT_NEAR(animation->gameObject().localScale().x, 2.8f, 1e-5);
    EXPECT_FALSE(animation->setNormalizedTime("1direccio1", 0.5f));

    // Starting another clip over a running one must not carry over the 0.9 set on "spin".
    ASSERT_TRUE(animation->play("lever_01"));
    EXPECT_FLOAT_EQ(animation->time(), 0) << "a clip not put anywhere starts at its beginning";
}

// Columns count from 1 and point at the offending value: 39 is the opening quote of "colour", and
// 71 is the bracket of the second key, whose time 0 comes after 1. For an unknown key the column
// is that of its value, here the 2 at 24.
TEST(AnimationClipFile, BadClipsAreReportedWhereTheyAre) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"name": "a", "tracks": [{"property": "colour", "keys": [[0, 1, 1, 1]]}]})",
         "clip:1:39: expected \"position\", \"rotation\" or \"scale\""},
        {R"({"name": "a", "tracks": [{"property": "scale", "keys": [[1, 1, 1, 1], [0, 1, 1, 1]]}]})",
         "clip:1:71: keys must be in time order"},
        {R"({"name": "a", "tracks": [{"property": "scale", "keys": [[0, 1]]}]})",
         "clip:1:57: expected a key"},
        {R"({"name": "a", "speed": 2, "tracks": []})", "clip:1:24: unknown key 'speed'"},
    };
    for (const Case& c : cases) {
        try {
            readClip(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const fw::JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
