// The click-feedback plane: orange and grey, the white and red flashes fading towards grey, the
// sounds it plays by name, and the blink on game time.

#include "PieceFixture.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "game/level/HighlightPlane.hpp"

#include <cmath>

namespace {

const fw::Color kOrange{0.96f, 0.35f, 0, 0.85f};
const fw::Color kGrey{0.2f, 0.2f, 0.2f, 0.7f};
const fw::Color kWhite{1, 1, 1, 1};
const fw::Color kRed{1, 0, 0, 1};

// The largest difference of one channel.
float gap(fw::Color a, fw::Color b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b), std::fabs(a.a - b.a)});
}

// How far `c` has gone from `from` towards `to`, 0 to 1, judged by the channel that moves most.
float progress(fw::Color from, fw::Color to, fw::Color c) {
    return 1 - gap(c, to) / gap(from, to);
}

class HighlightPlaneTest : public PieceTest {
protected:
    HighlightPlaneTest() {
        fw::GameObject& object = engine.createObject("hilight_plane");
        renderer = &object.addComponent<fw::MeshRenderer>();
        renderer->mesh = "plane";
        plane = &object.addComponent<HighlightPlane>();
        plane->click_clip_name = "click_switch";
        plane->activate_clip_name = "activate_piece";
        frame();
    }
    fw::Color tint() const { return renderer->material.color("_TintColor"); }

    fw::MeshRenderer* renderer = nullptr;
    HighlightPlane* plane = nullptr;
};

TEST_F(HighlightPlaneTest, ItStartsOrangeOnTheTintProperty) {
    EXPECT_TRUE(renderer->material.hasColor("_TintColor"));
    EXPECT_EQ(tint(), kOrange);
    EXPECT_EQ(plane->tint(), kOrange);
    EXPECT_TRUE(plane->is_enabled);
    plane->setDisabled();
    EXPECT_EQ(tint(), kGrey);
    EXPECT_FALSE(plane->is_enabled);
}

TEST_F(HighlightPlaneTest, AFlashEndsNearGreyAndOnlySetEnabledBringsBackOrange) {
    struct Case {
        const char* what;
        void (HighlightPlane::*call)();
        fw::Color flash;
        const char* sound;
    } cases[] = {
        {"click", &HighlightPlane::setClick, kWhite, "click_switch"},
        {"error", &HighlightPlane::setError, kRed, "error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plane->setEnabled();
        const int before = played(c.sound);
        (plane->*c.call)();
        EXPECT_EQ(played(c.sound), before + 1);
        EXPECT_TRUE(plane->animacion);

        // The first 0.05 s show the flash colour, then it fades towards grey, further every frame.
        frame();
        EXPECT_EQ(tint(), c.flash);
        frames(2);
        int length = 3;
        float last = -1;
        while (plane->animacion) {
            const float k = progress(c.flash, kGrey, tint());
            EXPECT_GT(k, last) << "the fade goes one way";
            last = k;
            frame();
            ++length;
        }
        EXPECT_GE(length, 10) << "the flash lasts 0.2 s";
        EXPECT_LE(length, 11);
        EXPECT_GE(progress(c.flash, kGrey, tint()), 0.75f) << "it ends near grey";
        EXPECT_GT(gap(tint(), kOrange), 0.3f);

        const fw::Color ended = tint();
        frames(30);
        EXPECT_EQ(tint(), ended) << "nothing moves it on its own";
        plane->setEnabled();
        EXPECT_EQ(tint(), kOrange);
        EXPECT_EQ(played("activate_piece"), 0) << "it was never disabled";
    }
}

TEST_F(HighlightPlaneTest, BecomingEnabledPlaysItsSoundOnlyWhenItWasDisabled) {
    plane->setDisabled();
    plane->setDisabled();
    plane->setEnabled();
    EXPECT_EQ(played("activate_piece"), 1);
    EXPECT_EQ(tint(), kOrange);

    plane->setDisabled();
    plane->setEnabled();
    plane->setEnabled();
    EXPECT_EQ(played("activate_piece"), 2) << "one sound for each time it comes back";

    // A plane whose piece names no sounds plays none and still changes colour.
    plane->click_clip_name.clear();
    plane->activate_clip_name.clear();
    const std::size_t sounds = audio.soundsStarted().size();
    plane->setDisabled();
    plane->setEnabled();
    plane->setClick();
    EXPECT_EQ(audio.soundsStarted().size(), sounds);
    EXPECT_EQ(engine.find("TempAudio "), nullptr);
}

TEST_F(HighlightPlaneTest, AFlashRunsItsCourseWhileGameTimeStandsStill) {
    // Before the start and during a pause the player's taps still answer: a flash held until game
    // time ran again left a red (or white) plane on the piece, saying nothing.
    for (const auto& [call, flash] :
         {std::pair{&HighlightPlane::setError, kRed}, std::pair{&HighlightPlane::setClick, kWhite}}) {
        engine.time().setTimeScale(0);
        (plane->*call)();
        frame();
        EXPECT_EQ(tint(), flash);
        frames(12);  // 0.2 s and a frame, of real time
        EXPECT_FALSE(plane->animacion);
        EXPECT_GE(progress(flash, kGrey, tint()), 0.75f) << "it ends near grey";
        engine.time().setTimeScale(1);
        frame();
    }
}

TEST_F(HighlightPlaneTest, ABlinkAlternatesFiveTimesASecondOnGameTimeAndEndsOrange) {
    // Started while game time stands still, it waits for the game to run.
    engine.time().setTimeScale(0);
    plane->blink();
    frames(50);
    EXPECT_TRUE(plane->is_blinking);
    EXPECT_EQ(tint(), kGrey) << "floor(5 x 0) is even: grey";
    engine.time().setTimeScale(1);

    // From then on the colour follows floor(5 e), e the game seconds since the blink began (frames
    // that fall on a change are left out: which side of it they show is a matter of rounding).
    int turnsOrange = 0;
    fw::Color last = tint();
    while (plane->is_blinking) {
        frame();
        const double e = engine.time().time() - plane->blink_time;
        ASSERT_LE(e, 2.1);
        if (!plane->is_blinking) break;
        const double f = 5 * e;
        if (std::fabs(f - std::round(f)) > 0.01) {
            const bool odd = static_cast<long>(std::floor(f)) % 2 != 0;
            EXPECT_EQ(tint(), odd ? kOrange : kGrey) << "at " << e << " s";
        }
        turnsOrange += tint() == kOrange && !(last == kOrange);
        last = tint();
    }
    EXPECT_EQ(turnsOrange, 5) << "five flashes of orange in two seconds";
    EXPECT_EQ(tint(), kOrange);

    // A flash overrides a blink that is running.
    plane->blink();
    plane->setError();
    frame();
    EXPECT_EQ(tint(), kRed);
}

}  // namespace
