#pragma once
// The game's clocks. Game time is scaled by `timeScale` (0 stops it, and with it the fixed steps and
// the game-time waits); real time is not. All values are seconds.
//
// The frame step of the smoothed clock is an exponential average of the real frame step, times the
// time scale: it follows how long the machine's frames really take. The nominal frame step is what a
// frame lasts on a device that holds the target frame rate, times the time scale; nothing measured
// enters it, so a rule that steps by it gives the same result on a fast machine and a loaded one.

namespace fw {

class Time {
public:
    static constexpr double kDefaultFixedStep = 0.02;
    static constexpr double kMaximumFrameStep = 1.0 / 3.0;  // a longer hitch is taken as this

    // Game time since start-up. Inside a fixed step it is the fixed clock, which trails the frame
    // clock by less than one fixed step.
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    // This frame's game step; inside a fixed step, the fixed step.
    double deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    double smoothDeltaTime() const { return smoothDeltaTime_ * timeScale_; }
    // 1 / target frame rate of game time, times the time scale (0 while the game is stopped).
    double nominalDeltaTime() const { return timeScale_ / targetFrameRate_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double realtimeSinceStartup() const { return realtime_; }
    double fixedTime() const { return fixedTime_; }
    double fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(double step) { fixedDeltaTime_ = step; }
    double timeScale() const { return timeScale_; }
    void setTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
    long frameCount() const { return frameCount_; }
    // Frames per second the loop aims at; the virtual clock makes every frame exactly 1 / this long.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : kDefaultFrameRate; }
    bool inFixedStep() const { return inFixedStep_; }

    // --- driven by the engine's frame loop ---
    // Starts a frame that lasted `realStep` seconds of real time.
    void beginFrame(double realStep);
    // Takes the next fixed step if game time has reached it; returns false when there is none.
    bool beginFixedStep();
    void endFixedStep() { inFixedStep_ = false; }

private:
    static constexpr int kDefaultFrameRate = 60;

    // A clock summed with compensation, so that a thousand frames of 1/30 s read as 33.333... and
    // not a few units in the last place off: reports and waits on round times stay exact.
    struct Clock {
        double sum = 0, carry = 0;
        void add(double step);
        double value() const { return sum + carry; }
    };
    Clock timeClock_, realClock_, fixedClock_;

    double time_ = 0, deltaTime_ = 0, unscaledDeltaTime_ = 0, smoothDeltaTime_ = 0, realtime_ = 0;
    double fixedTime_ = 0, fixedDeltaTime_ = kDefaultFixedStep, timeScale_ = 1;
    long frameCount_ = 0;
    int targetFrameRate_ = kDefaultFrameRate;
    bool inFixedStep_ = false;
    bool smoothStarted_ = false;
};

}  // namespace fw
