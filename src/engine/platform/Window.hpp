#pragma once
// What the frame loop needs of a window: events in, a picture out. `HeadlessWindow` is the twin used
// by `ferrowick sim` and the tests; `SdlWindow` opens a real SDL2 window with an OpenGL 3.3 core
// context. Only files in this folder's SDL sources include SDL headers.

#include <filesystem>
#include <string>

namespace fw {

class Input;

class Window {
public:
    virtual ~Window() = default;

    // The sky colour every frame starts from, as 8-bit red, green, blue. The headless window has no
    // picture of its own, so its screenshots are this colour too.
    static constexpr unsigned char backgroundColor[3] = {142, 196, 232};

    // Moves the platform's pending events into `input` (pointer, keys; Escape is the device's back
    // key). Returns false once the user asked to close the window.
    virtual bool pollEvents(Input& input) = 0;
    virtual int width() const = 0;   // pixels
    virtual int height() const = 0;  // pixels
    // Starts a frame's drawing: clears to the background colour.
    virtual void beginFrame() = 0;
    // Shows what was drawn this frame.
    virtual void present() = 0;
    // Saves the last presented frame as a PNG. Returns false (and says why in `error`) on failure.
    virtual bool saveScreenshot(const std::filesystem::path& file, std::string& error) = 0;
    // The device's language as the platform names it ("Spanish", "ChineseTraditional"; see
    // SystemLanguage.hpp). "Unknown" for a window that cannot tell.
    virtual std::string systemLanguage() const { return "Unknown"; }
};

}  // namespace fw
