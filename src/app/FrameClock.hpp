#pragma once
// The virtual clock of a headless run: how long each frame lasts, in seconds of real time.
//
// Plain (no `--fps`, no `--uneven`): every frame lasts exactly 1 / the target frame rate, and a
// script's action goes out on the first frame that ends at or after its time.
//
// Told its frames (`--fps N`: 1/N s each; `--uneven SEED`: that, or 1 / the target frame rate,
// times a factor drawn evenly from 0.3 to 1.7 by a generator of its own): a frame is cut short so
// that one ends exactly at each moment the script has something for the game; the frame after one
// that pressed a tap or a key, or that left an action of the same moment waiting, lasts 1 ms; and a
// scene's first frame lasts 1 / the target frame rate as on the plain clock (a level stops game time
// during it, so its length sets where the physics steps fall against the start). A press and the
// level's start then take effect at the same physics step whatever the frames' lengths, and the
// same script meets the same physics steps at any frame rate. Times are whole ticks, so that no sum
// of frames rounds a moment onto another tick: 3 000 000 a second hold 1/15, 1/30 and 1/60 s, the
// 0.02 s physics step and a millisecond exactly.

#include <cstdint>
#include <optional>
#include <random>

class FrameClock {
public:
    static constexpr std::int64_t kTicksPerSecond = 3'000'000;

    // A run of `seconds` of real time.
    FrameClock(double seconds, std::optional<int> fps = std::nullopt,
               std::optional<std::uint64_t> uneven = std::nullopt);

    bool running() const;
    // Chooses the next frame and returns its length in seconds. `nextDue` is when the script next
    // has something for the game (SimScript::nextDue), `targetFrameRate` the game's target now.
    double beginFrame(double nextDue, int targetFrameRate);
    // The real time at the end of the frame begun last: the time to feed the script with.
    double now() const;
    // The frame just run loaded another scene: the next frame is that scene's first.
    void sceneBegan() { sceneBegins_ = true; }

private:
    static std::int64_t frameOf(int fps);
    static double seconds(std::int64_t ticks) { return static_cast<double>(ticks) / kTicksPerSecond; }
    // The first tick whose time is not before `time`, compared as the script compares times.
    static std::int64_t tickAt(double time);
    std::int64_t freeFrame(int targetFrameRate);

    double seconds_;
    bool paced_;
    std::optional<int> fps_;
    bool uneven_;
    std::mt19937_64 draws_;  // apart from the game's --seed
    double plainTime_ = 0;   // the plain clock: a sum of frames, as it always was
    std::int64_t now_ = 0, end_ = 0;
    bool sceneBegins_ = true;
};
