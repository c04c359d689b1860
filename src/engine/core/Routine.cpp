/*
 * Drives coroutines frame by frame: begin runs one to its first wait, and step resumes it once its
 * child has ended or its condition holds. The promise carries the clock, condition and child from
 * one suspension to the next step. Both ways in go through resume, which also brings out an
 * exception the body threw.
 */
#include "engine/core/Routine.hpp"

#include "engine/core/Time.hpp"

namespace fw {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::begin(const Time& time) {
    if (done()) return;
    handle_.promise().time = &time;
    resume();
}

void Routine::resume() {
    promise_type& p = handle_.promise();
    p.lastFrame = p.time->frameCount();
    // Cleared before resuming, because the next wait may set a new condition during the call.
    p.ready = nullptr;
    handle_.resume();
    if (p.error) {
        std::exception_ptr error = p.error;
        p.error = nullptr;
        std::rethrow_exception(error);
    }
}

void Routine::step() {
    if (done()) return;
    promise_type& p = handle_.promise();
    if (p.child) {
        p.child->step();
        if (!p.child->done()) return;
        // The parent carries on in the frame its child ends, without the once-a-frame check.
        p.child.reset();
    } else {
        if (p.lastFrame == p.time->frameCount()) return;
        if (p.ready && !p.ready()) return;
    }
    resume();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    routine.begin(*parent.promise().time);
    if (routine.done()) return false;  // finished without waiting: carry on at once
    parent.promise().child = std::make_unique<Routine>(std::move(routine));
    return true;
}

void WaitAwaiter::await_suspend(Routine::Handle routine) {
    Routine::promise_type& p = routine.promise();
    const Time* time = p.time;
    switch (kind) {
        case NextFrame:
            p.ready = nullptr;
            break;
        case GameSeconds: {
            // Begun at 2 with 3 seconds to wait, it is ready in the first step where time() is at
            // least 5.
            const double end = time->time() + seconds;
            p.ready = [time, end] { return time->time() >= end; };
            break;
        }
        case RealSeconds: {
            const double end = time->realtimeSinceStartup() + seconds;
            p.ready = [time, end] { return time->realtimeSinceStartup() >= end; };
            break;
        }
        case Until:
            p.ready = std::move(condition);
            break;
    }
}

}  // namespace fw
