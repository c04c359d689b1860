// Play state and timing of sources on the headless backend, the listener, the record of started
// sounds, and handle lifetimes.

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/audio/AudioMeter.hpp"
#include "engine/audio/HeadlessAudioDevice.hpp"
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Plays generated tones through the audio engine with no sound hardware and checks the sources'
// states and times, the record of started sounds and the samples the device captures. The
// fixture's run() moves the clock and the engine forward together in steps of this length, so
// results depend on the number of steps and not on real time. The tests after the fixture's build
// their own engine or core, to control when it is destroyed, reach its slots directly or make its
// device fail.
constexpr double kFrame = 1.0 / 30;

// Makes a mono sine of 441 Hz at 44100 samples a second, which is exactly 100 samples a period.
// Sample 25 falls on the crest, so the measured peak equals `amplitude` and the volume tests can
// compare against it closely.
std::shared_ptr<const fw::AudioClip> tone(std::string name, double seconds, double amplitude = 0.5) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * 44100));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * 441 * i / 44100.0));
    }
    return std::make_shared<const fw::AudioClip>(std::move(name), std::move(samples), 44100, 1);
}

// A headless engine whose clock is the frame count, like `ferrowick sim`.
struct Headless : ::testing::Test {
    fw::Log log;
    int frame = 0;
    // Declared after the log and the frame counter because it is built with the log and its clock
    // reads the counter. Members are destroyed in reverse order, so both outlive the engine.
    fw::AudioEngine audio{log, fw::AudioBackend::Headless};
    Headless() {
        log.setEcho(false);
        audio.setClock([this] { return frame * kFrame; });
    }
    void run(double seconds) {
        // Rounds instead of truncating, since the division may land just under a whole number and
        // lose a frame. 0.5 s gives 15 frames.
        int n = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < n; ++i) {
            // The counter moves first, so the clock already shows the end of the step while
            // update() works through it.
            ++frame;
            audio.update(kFrame);
        }
    }
    fw::AudioSource source(std::shared_ptr<const fw::AudioClip> clip, std::string owner = "") {
        fw::AudioSource s = audio.createSource(std::move(owner));
        s.setClip(std::move(clip));
        return s;
    }
};

TEST_F(Headless, DelayedStartWaitsThenPlaysToTheEndOfTheClip) {
    fw::AudioSource s = source(tone("two", 2.0), "Level/Train");
    run(0.5);
    // Called at 0.5 s, so the sound is due at 0.5 + 1.5 = 2.0 s. After another second 0.5 s of the
    // delay is left.
    s.playDelayed(1.5);
    EXPECT_EQ(s.state(), fw::AudioSourceState::Delayed);
    EXPECT_TRUE(s.isPlaying());  // a source waiting out its delay counts as playing
    run(1.0);
    EXPECT_EQ(s.state(), fw::AudioSourceState::Delayed);
    EXPECT_NEAR(s.delayLeft(), 0.5, 1e-9);
    // The record is written when the sound begins, not when it is asked for.
    EXPECT_TRUE(audio.soundsStarted().empty());
    run(0.5);
    EXPECT_EQ(s.state(), fw::AudioSourceState::Playing);
    ASSERT_EQ(audio.soundsStarted().size(), 1u);
    EXPECT_NEAR(audio.soundsStarted()[0].time, 2.0, 1e-9);
    EXPECT_EQ(audio.soundsStarted()[0].clip, "two");
    EXPECT_EQ(audio.soundsStarted()[0].owner, "Level/Train");
    // Stops 0.1 s short of the end of the 2 s clip; the three frames after that finish it.
    run(1.9);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 1.9, 1e-6);
    run(0.1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.state(), fw::AudioSourceState::Stopped);
    EXPECT_EQ(audio.soundsStarted().size(), 1u);
}

TEST_F(Headless, LoopingSourceWrapsAndNeverStopsByItself) {
    fw::AudioSource s = source(tone("half", 0.5));
    s.setLoop(true);
    s.play();
    run(1.2);
    EXPECT_TRUE(s.isPlaying());
    // 1.2 s is two full rounds of 0.5 s and 0.2 s into the third.
    EXPECT_NEAR(s.time(), 0.2, 1e-6);
    run(10);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(audio.soundsStarted().size(), 1u);  // going round is not a new start
}

TEST_F(Headless, PauseHoldsTimeAndDelay) {
    fw::AudioSource playing = source(tone("a", 2.0));
    fw::AudioSource waiting = source(tone("b", 2.0));
    playing.play();
    waiting.playDelayed(1.0);
    run(0.3);
    playing.pause();
    waiting.pause();
    EXPECT_TRUE(playing.isPaused());
    EXPECT_FALSE(playing.isPlaying());
    run(5);
    EXPECT_NEAR(playing.time(), 0.3, 1e-6);
    // 1.0 - 0.3 = 0.7 s is left, untouched by the 5 s spent paused. Running 0.7 s more uses it up
    // and brings the other source to 0.3 + 0.7 = 1.0 s.
    EXPECT_NEAR(waiting.delayLeft(), 0.7, 1e-6);
    playing.unpause();
    waiting.unpause();
    EXPECT_EQ(playing.state(), fw::AudioSourceState::Playing);
    EXPECT_EQ(waiting.state(), fw::AudioSourceState::Delayed);
    run(0.7);
    EXPECT_NEAR(playing.time(), 1.0, 1e-6);
    EXPECT_EQ(waiting.state(), fw::AudioSourceState::Playing);
    // Pausing a stopped source does nothing.
    playing.stop();
    playing.pause();
    EXPECT_EQ(playing.state(), fw::AudioSourceState::Stopped);
}

TEST_F(Headless, PlayAgainRestartsAndANewClipStops) {
    fw::AudioSource s = source(tone("a", 2.0));
    s.play();
    run(1.0);
    // Playing a source that already plays starts it from the beginning and counts as a second
    // start.
    s.play();
    EXPECT_NEAR(s.time(), 0.0, 1e-9);
    EXPECT_EQ(audio.soundsStarted().size(), 2u);
    s.setClip(tone("b", 1.0));
    EXPECT_EQ(s.state(), fw::AudioSourceState::Stopped);
    // No clip, no sound and no record.
    s.setClip(nullptr);
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio.soundsStarted().size(), 2u);
}

TEST_F(Headless, RecordKeepsTheOrderSoundsWereDueInOneStep) {
    fw::AudioSource later = source(tone("later", 1.0), "b");
    fw::AudioSource sooner = source(tone("sooner", 1.0), "a");
    later.setSpatial(true);
    // Both delays end inside a single step of about 0.033 s. The later sound is created and
    // started first, so the record can come out right only if it follows the due times and not the
    // order of the calls.
    later.playDelayed(0.03);
    sooner.playDelayed(0.01);
    run(kFrame);
    const auto& r = audio.soundsStarted();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].clip, "sooner");
    // The recorded time is the exact moment within the step, not the frame's end at 0.033.
    EXPECT_NEAR(r[0].time, 0.01, 1e-9);
    EXPECT_FALSE(r[0].spatial);
    EXPECT_EQ(r[1].clip, "later");
    EXPECT_NEAR(r[1].time, 0.03, 1e-9);
    EXPECT_TRUE(r[1].spatial);
    EXPECT_EQ(r[1].owner, "b");
    // Started part-way through the step, the clip has already run for the rest of it.
    EXPECT_NEAR(sooner.time(), kFrame - 0.01, 1e-9);
    audio.clearSoundsStarted();
    audio.setRecording(false);
    sooner.play();
    EXPECT_TRUE(audio.soundsStarted().empty());
}

TEST_F(Headless, ListenerPauseHoldsEverySourceAndItsSound) {
    fw::HeadlessAudioDevice* device = audio.headlessDevice();
    ASSERT_NE(device, nullptr);
    // The device keeps the mixed samples from here on, so the test can measure what would have
    // been heard.
    device->setCapture(true);
    fw::AudioSource a = source(tone("a", 3.0));
    fw::AudioSource b = source(tone("b", 3.0));
    a.play();
    b.playDelayed(0.5);
    run(0.2);
    audio.listener().setPaused(true);
    EXPECT_TRUE(audio.listener().paused());
    // Drops the sound from before the pause. The zero peak checked below then speaks for the
    // paused stretch alone.
    device->clearCapture();
    run(2.0);
    EXPECT_EQ(a.state(), fw::AudioSourceState::Playing);  // its own state is unchanged
    EXPECT_NEAR(a.time(), 0.2, 1e-6);
    EXPECT_NEAR(b.delayLeft(), 0.3, 1e-6);
    fw::AudioSource c = source(tone("c", 1.0));
    c.play();  // started while paused: recorded, but waits
    // The two are `a` and `c`: `b` still has 0.3 s of its delay left and has not started.
    EXPECT_EQ(audio.soundsStarted().size(), 2u);
    run(0.5);
    EXPECT_EQ(fw::AudioMeter::peak(device->captured()), 0.0);
    EXPECT_EQ(device->soundingVoices(), 0);
    audio.listener().setPaused(false);
    // Exactly the delay `b` has left, so it starts here. `a` goes on from 0.2 s to 0.5 s, and `c`
    // begins from 0 because its time stood still during the pause.
    run(0.3);
    EXPECT_NEAR(a.time(), 0.5, 1e-6);
    EXPECT_NEAR(c.time(), 0.3, 1e-6);
    EXPECT_EQ(b.state(), fw::AudioSourceState::Playing);
    EXPECT_EQ(device->soundingVoices(), 3);
    EXPECT_GT(fw::AudioMeter::peak(device->captured()), 0.4);
}

TEST_F(Headless, MasterAndSourceVolumesScaleWhatIsHeard) {
    fw::HeadlessAudioDevice* device = audio.headlessDevice();
    device->setCapture(true);
    fw::AudioSource s = source(tone("a", 10.0, 0.8));
    s.setLoop(true);
    s.play();
    struct Case {
        float source, master, heard;
    };
    // The level heard is the tone's 0.8 times both volumes: 0.8 * 0.5 * 0.5 = 0.2. In the last
    // case both volumes are above 1, yet the tone is no louder than at full volume.
    for (Case c :
         {Case{1, 1, 0.8f}, Case{1, 0.25f, 0.2f}, Case{0.5f, 0.5f, 0.2f}, Case{1, 0, 0}, Case{2, 3, 0.8f}}) {
        s.setVolume(c.source);
        audio.listener().setMasterVolume(c.master);
        device->clearCapture();
        run(0.2);
        EXPECT_NEAR(fw::AudioMeter::peak(device->captured()), c.heard, 0.01)
            << "source " << c.source << ", master " << c.master;
    }
    EXPECT_EQ(audio.listener().masterVolume(), 1.0f);  // clamped
}

TEST_F(Headless, PositionedSourcesFadeWithDistanceAndPan) {
    fw::HeadlessAudioDevice* device = audio.headlessDevice();
    device->setCapture(true);
    fw::AudioSource s = source(tone("a", 10.0, 0.8));
    s.setSpatial(true);
    s.setDistanceRange(10, 500);
    s.play();
    // Moves the source, drops the samples from its earlier place and returns the left and right
    // peaks of the next 0.2 s. The mix alternates left and right samples; the bound is written as
    // i + 1 < size so that an empty mix does not make the unsigned size wrap.
    auto peaks = [&](glm::vec3 at) {
        s.setPosition(at);
        device->clearCapture();
        run(0.2);
        float l = 0, r = 0;
        const auto& mix = device->captured();
        for (std::size_t i = 0; i + 1 < mix.size(); i += 2)
            l = std::max(l, std::abs(mix[i])), r = std::max(r, std::abs(mix[i + 1]));
        return std::pair{l, r};
    };
    auto [nearL, nearR] = peaks({0, 0, -5});  // ahead, within the full-level distance
    EXPECT_NEAR(nearL, 0.8, 0.01);
    EXPECT_NEAR(nearR, 0.8, 0.01);
    // With full level up to 10, a distance of 20 gives 10 / 20 = 0.5, and 0.8 * 0.5 = 0.4.
    auto [farL, farR] = peaks({0, 0, -20});  // twice the full-level distance: half as loud
    EXPECT_NEAR(farL, 0.4, 0.01);
    // The listener has not been moved, so positive x lies to its right. At a distance of 10 the
    // source is still at full level.
    auto [sideL, sideR] = peaks({10, 0, 0});  // on the right
    EXPECT_NEAR(sideR, 0.8, 0.01);
    EXPECT_LT(sideL, 0.01);
    // The same clip in 2D ignores where it is.
    s.setSpatial(false);
    // Twice the far end of the range set above, yet both channels stay at full level.
    auto [flatL, flatR] = peaks({1000, 0, 0});
    EXPECT_NEAR(flatL, 0.8, 0.01);
    EXPECT_NEAR(flatR, 0.8, 0.01);
}

TEST(AudioHandles, SourcesAndEngineMayGoInAnyOrder) {
    fw::Log log;
    auto audio = std::make_unique<fw::AudioEngine>(log, fw::AudioBackend::Headless);
    fw::AudioSource kept = audio->createSource("kept");
    kept.setClip(tone("a", 1.0));
    kept.play();
    {
        // The handle owns its source: leaving the block frees it, and the count falls from 2 to 1.
        fw::AudioSource gone = audio->createSource("gone");
        EXPECT_EQ(audio->sourceCount(), 2u);
    }
    EXPECT_EQ(audio->sourceCount(), 1u);
    // A moved handle takes the source with it; the emptied one reads as absent.
    fw::AudioSource moved = std::move(kept);
    EXPECT_FALSE(kept.valid());
    EXPECT_TRUE(moved.valid());
    EXPECT_TRUE(moved.isPlaying());
    // Assigning over a handle frees the source it had.
    moved = audio->createSource("new");
    EXPECT_EQ(audio->sourceCount(), 1u);
    EXPECT_FALSE(moved.isPlaying());
    fw::AudioListener listener = audio->listener();

    // The engine goes first while its handles live on. From here their setters and play() must do
    // nothing, and their getters must answer as if there were no source: not playing, no clip, not
    // paused.
    audio.reset();
    EXPECT_FALSE(moved.valid());
    EXPECT_FALSE(listener.valid());
    moved.setClip(tone("b", 1.0));
    moved.play();
    listener.setPaused(true);
    EXPECT_FALSE(moved.isPlaying());
    EXPECT_EQ(moved.clip(), nullptr);
    EXPECT_FALSE(listener.paused());
}

TEST(AudioHandles, AFreedSlotReusedByAnotherSourceIsNotReachedThroughItsOldId) {
    fw::Log log;
    // Works on the core directly because the test needs the bare ids, which nothing releases
    // automatically.
    fw::AudioCore core(log, std::make_unique<fw::HeadlessAudioDevice>());
    fw::AudioSourceId old = core.create("first");
    core.release(old);
    fw::AudioSourceId reused = core.create("second");
    // The slot is the same, so the index alone cannot tell the two sources apart. The lookup
    // through the old id must still find nothing.
    EXPECT_EQ(reused.index, old.index);
    EXPECT_EQ(core.find(old), nullptr);
    ASSERT_NE(core.find(reused), nullptr);
    EXPECT_EQ(core.find(reused)->owner, "second");
    core.release(old);  // a second release through the old id frees nothing
    EXPECT_EQ(core.liveSources(), 1u);
}

TEST(AudioFallback, NoDeviceMeansHeadlessWithOneWarning) {
    fw::Log log;
    log.setEcho(false);
    // The last argument names a device that cannot be opened, which makes the engine fall back.
    fw::AudioEngine audio(log, fw::AudioBackend::OpenAl, "no such sound device");
    EXPECT_TRUE(audio.isHeadless());
    int warnings = 0;
    for (const fw::LogLine& line : log.lines()) warnings += line.level == fw::LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    // The warning is also the only line: the fallback logs nothing else.
    EXPECT_EQ(log.lines().size(), 1u);
    // It then behaves as any headless engine.
    fw::AudioSource s = audio.createSource();
    s.setClip(tone("a", 0.1));
    s.play();
    // One step of 0.2 s runs past the end of the 0.1 s clip, so the source stops within it. Its
    // start stays on record.
    audio.update(0.2);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio.soundsStarted().size(), 1u);
}

}  // namespace
