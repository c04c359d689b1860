#pragma once
// Waiting routines: C++20 coroutines that a component starts and the engine resumes once per frame,
// after the per-frame updates, whenever what they wait for has come.
//
//     fw::Routine Fuse::burn() {
//         co_await fw::waitSeconds(3);           // game time: stands still while the game is paused
//         explode();
//         co_await fw::waitRealSeconds(0.5);     // real time
//         co_await fw::waitUntil([this] { return done; });
//         co_await fw::nextFrame();
//         co_await otherRoutine();               // runs it to its end first
//     }
//     startRoutine(burn());
//
// A routine runs at once up to its first wait. It belongs to its component and is stopped (its frame
// destroyed) when the component or its object is destroyed or deactivated.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace fw {

class Time;

class Routine {
public:
    struct promise_type {
        const Time* time = nullptr;
        std::function<bool()> ready;  // empty: ready at the next frame
        std::unique_ptr<Routine> child;
        long lastFrame = -1;  // the frame it last ran in; it runs at most once a frame
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool done() const { return !handle_ || handle_.done(); }

    // Runs it up to its first wait, on the clocks of `time`.
    void begin(const Time& time);
    // Resumes it if what it waits for has come. Rethrows what the routine threw.
    void step();

    // `co_await routine` inside another routine runs it as a child.
    struct ChildAwaiter {
        Routine& routine;
        bool await_ready() const noexcept { return routine.done(); }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() & { return {*this}; }
    ChildAwaiter operator co_await() && { return {*this}; }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void resume();

    Handle handle_ = nullptr;
};

// What a routine can wait for.
struct WaitAwaiter {
    enum Kind { NextFrame, GameSeconds, RealSeconds, Until } kind;
    double seconds = 0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine);
    void await_resume() const noexcept {}
};

inline WaitAwaiter nextFrame() {
    return {WaitAwaiter::NextFrame, 0, {}};
}
// Seconds of game time (scaled; stops while time scale is 0).
inline WaitAwaiter waitSeconds(double seconds) {
    return {WaitAwaiter::GameSeconds, seconds, {}};
}
// Seconds of real time.
inline WaitAwaiter waitRealSeconds(double seconds) {
    return {WaitAwaiter::RealSeconds, seconds, {}};
}
// Until `condition` holds, checked once a frame.
inline WaitAwaiter waitUntil(std::function<bool()> condition) {
    return {WaitAwaiter::Until, 0, std::move(condition)};
}

}  // namespace fw
