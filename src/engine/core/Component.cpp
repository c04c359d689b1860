/*
 * Keeps a component's switches and its waiting routines. A change to either switch is reported
 * through noteTreeChange, so that the engine lists the components to call again, and removal is
 * left to the scene's queue. A stop made during stepRoutines only moves stoppedBefore_;
 * dropStoppedRoutines erases the routines once the loop is over.
 */
#include "engine/core/Component.hpp"

#include "engine/core/Engine.hpp"

namespace fw {

Component::~Component() = default;

Engine& Component::engine() const {
    return object_->engine();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_) object_->engine().noteTreeChange();
}

void Component::destroy() {
    if (destroyRequested_) return;
    destroyRequested_ = true;
    if (object_) object_->engine().noteTreeChange();
    if (object_ && object_->scene()) object_->scene()->queueDestroy(*this);
}

void Component::startRoutine(Routine routine) {
    if (routine.done()) return;
    routine.begin(engine().time());
    if (!routine.done()) routines_.push_back(std::move(routine));
}

void Component::stopAllRoutines() {
    // Of three routines, say the second calls stop: stoppedBefore_ becomes 3, so the third is
    // skipped and all three are dropped after the loop. A routine started after that stop sits at
    // index 3 and is kept.
    if (steppingRoutines_)
        stoppedBefore_ = routines_.size();
    else
        routines_.clear();
}

std::size_t Component::runningRoutines() const {
    std::size_t running = 0;
    for (std::size_t i = stoppedBefore_; i < routines_.size(); ++i)
        if (!routines_[i].done()) ++running;
    return running;
}

void Component::stepRoutines() {
    steppingRoutines_ = true;
    // By index: a routine may start others, which join the end of the list and first run next frame.
    const std::size_t count = routines_.size();
    try {
        for (std::size_t i = 0; i < count; ++i) {
            if (i < stoppedBefore_ || !isActiveAndEnabled()) continue;
            routines_[i].step();
        }
    } catch (...) {
        steppingRoutines_ = false;
        dropStoppedRoutines();
        throw;
    }
    steppingRoutines_ = false;
    dropStoppedRoutines();
}

void Component::dropStoppedRoutines() {
    routines_.erase(routines_.begin(), routines_.begin() + static_cast<std::ptrdiff_t>(stoppedBefore_));
    stoppedBefore_ = 0;
    std::erase_if(routines_, [](const Routine& r) { return r.done(); });
}

}  // namespace fw
