#pragma once
// Pointer and keys as the game reads them each frame. Platforms (the SDL window, the sim script)
// feed events in; `beginFrame` turns the events of one frame into pressed / held / released states.
// Pointer positions are pixels from the top-left corner of the screen, y downwards.
// Key names are lower case: "escape" (the device's back key), "space", "t", "left ctrl",
// "left shift", "return", "up", "down", "left", "right", letters and digits by themselves.
// The secondary button (a mouse's right button; no touch has one) is read apart from the pointer: it
// never presses, drags or taps anything the pointer would, nor moves it; where it is held is where
// the pointer last moved to.

#include <glm/vec2.hpp>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class Input {
public:
    // --- fed by the platform, applied at the next beginFrame ---
    void pointerPressed(glm::vec2 position);
    void pointerReleased(glm::vec2 position);
    void pointerMoved(glm::vec2 position);
    void keyPressed(std::string_view name);
    void keyReleased(std::string_view name);
    void scrolled(float amount);
    void secondaryPressed(glm::vec2 position);
    void secondaryReleased(glm::vec2 position);

    // Applies the events fed since the last frame.
    void beginFrame();

    // --- read by the game ---
    bool pointerDown() const { return pointerDown_; }  // pressed this frame
    bool pointerHeld() const { return pointerHeld_; }  // down now
    bool pointerUp() const { return pointerUp_; }      // released this frame
    glm::vec2 pointerPosition() const { return pointerPosition_; }
    bool keyDown(std::string_view name) const { return contains(keysDown_, name); }
    bool keyHeld(std::string_view name) const { return contains(keysHeld_, name); }
    bool keyUp(std::string_view name) const { return contains(keysUp_, name); }
    float scrollDelta() const { return scroll_; }  // wheel notches this frame, positive away from the user
    bool secondaryDown() const { return secondaryDown_; }
    bool secondaryHeld() const { return secondaryHeld_; }
    bool secondaryUp() const { return secondaryUp_; }
    // Either shift key, either control key, held now.
    bool shiftHeld() const { return keyHeld("left shift") || keyHeld("right shift"); }
    bool controlHeld() const { return keyHeld("left ctrl") || keyHeld("right ctrl"); }

private:
    struct Event {
        enum Kind {
            PointerPress,
            PointerRelease,
            PointerMove,
            KeyPress,
            KeyRelease,
            Scroll,
            SecondaryPress,
            SecondaryRelease
        } kind;
        glm::vec2 position{0, 0};
        std::string key;
        float amount = 0;
    };
    static bool contains(const std::set<std::string, std::less<>>& keys, std::string_view name) {
        return keys.find(name) != keys.end();
    }

    std::vector<Event> pending_;
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    glm::vec2 pointerPosition_{0, 0};
    std::set<std::string, std::less<>> keysDown_, keysHeld_, keysUp_;
    float scroll_ = 0;
    bool secondaryDown_ = false, secondaryHeld_ = false, secondaryUp_ = false;
};

}  // namespace fw
