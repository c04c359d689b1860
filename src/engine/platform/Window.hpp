#pragma once
// What the frame loop needs of a window: events in, a picture out. `HeadlessWindow` is the twin used
// by `ferrowick sim` and the tests; `SdlWindow` opens a real SDL2 window with an OpenGL 3.3 core
// context. Only files in this folder's SDL sources include SDL headers.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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
    // Opens an address in the system's browser. Only http and https addresses are opened (anything
    // else could start a program or read a file); false when refused or when the platform failed.
    virtual bool openURL(const std::string& url) = 0;
    static bool isWebAddress(const std::string& url) {
        return url.starts_with("http://") || url.starts_with("https://");
    }

    // Suspend (true) and resume (false) notices since the last call, in order: the window lost the
    // focus, was minimised or hidden, or came back. The engine hands each to its components' pause
    // hook at the start of the next frame.
    std::vector<bool> takeApplicationPauses() { return std::exchange(pauses_, {}); }

protected:
    // Notes a change of the application's state; the same state twice in a row (focus lost while
    // already minimised) is one notice.
    void notifyApplicationPause(bool paused) {
        if (paused == suspended_) return;
        suspended_ = paused;
        pauses_.push_back(paused);
    }

private:
    std::vector<bool> pauses_;
    bool suspended_ = false;
};

}  // namespace fw
