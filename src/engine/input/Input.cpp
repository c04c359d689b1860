/*
 * Queues platform events and replays them in arrival order in beginFrame, so what the game reads
 * stays fixed between two calls. Held states carry over from frame to frame, while pressed,
 * released and scroll values are rebuilt each time. beginFrame therefore belongs once in a frame,
 * before the game reads input: a second call would wipe that frame's presses.
 */
#include "engine/input/Input.hpp"

namespace fw {

void Input::pointerPressed(glm::vec2 position) {
    pending_.push_back({Event::PointerPress, position, {}, 0});
}
void Input::pointerReleased(glm::vec2 position) {
    pending_.push_back({Event::PointerRelease, position, {}, 0});
}
void Input::pointerMoved(glm::vec2 position) {
    pending_.push_back({Event::PointerMove, position, {}, 0});
}
void Input::keyPressed(std::string_view name) {
    // Stored as its own string, since the caller's view may be gone by the time beginFrame reads
    // the queue.
    pending_.push_back({Event::KeyPress, {}, std::string(name), 0});
}
void Input::keyReleased(std::string_view name) {
    pending_.push_back({Event::KeyRelease, {}, std::string(name), 0});
}
void Input::scrolled(float amount) {
    pending_.push_back({Event::Scroll, {}, {}, amount});
}

void Input::secondaryPressed(glm::vec2 position) {
    pending_.push_back({Event::SecondaryPress, position, {}, 0});
}
void Input::secondaryReleased(glm::vec2 position) {
    pending_.push_back({Event::SecondaryRelease, position, {}, 0});
}

void Input::beginFrame() {
    // The held states are left out of this reset; clearing them would drop a button kept down
    // across frames.
    pointerDown_ = pointerUp_ = false;
    secondaryDown_ = secondaryUp_ = false;
    keysDown_.clear();
    keysUp_.clear();
    scroll_ = 0;
    // A press and release within one frame both count: the game sees down and up in the same frame.
    for (const Event& e : pending_) {
        switch (e.kind) {
            case Event::PointerPress:
                pointerDown_ = pointerHeld_ = true;
                pointerPosition_ = e.position;
                break;
            case Event::PointerRelease:
                pointerUp_ = true;
                // The last event decides: press, release, press within one frame ends with the
                // pointer held.
                pointerHeld_ = false;
                pointerPosition_ = e.position;
                break;
            case Event::PointerMove:
                pointerPosition_ = e.position;
                break;
            case Event::KeyPress:
                keysDown_.insert(e.key);
                keysHeld_.insert(e.key);
                break;
            case Event::KeyRelease:
                keysUp_.insert(e.key);
                keysHeld_.erase(e.key);
                break;
            case Event::Scroll:
                // Summed, so 1, 1 and -1 in one frame read as 1.
                scroll_ += e.amount;
                break;
            case Event::SecondaryPress:
                secondaryDown_ = secondaryHeld_ = true;
                break;
            case Event::SecondaryRelease:
                secondaryUp_ = true;
                secondaryHeld_ = false;
                break;
        }
    }
    // Without this the same events would be applied again next frame.
    pending_.clear();
}

}  // namespace fw
