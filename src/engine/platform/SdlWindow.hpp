#pragma once
// The game's window on a desktop: SDL2 with an OpenGL 3.3 core context (reached through libepoxy),
// 4x MSAA when the driver offers it, and no vsync, since the frame loop paces itself.
// Pointer positions and width() / height() are in drawable pixels, so they match what GL draws even
// where the system scales windows. Only the left mouse button and the first finger down drive the
// pointer; a second finger is ignored until the first is lifted.

#include "engine/platform/Window.hpp"

#include <cstdint>
#include <string>

struct SDL_Window;

namespace fw {

class SdlWindow : public Window {
public:
    // Opens the window and makes its GL context current. Throws std::runtime_error with SDL's error
    // text when there is no display, no window or no OpenGL 3.3 core context.
    explicit SdlWindow(const std::string& title = "Ferrowick", int width = 1280, int height = 720);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool pollEvents(Input& input) override;
    int width() const override;
    int height() const override;
    // Sets the viewport to the whole drawable area and clears colour, depth and stencil to the
    // background (scissor test off, all write masks on, so the clear reaches every pixel).
    void beginFrame() override;
    // Keeps a copy of the frame for saveScreenshot, then swaps.
    void present() override;
    // Saves the copy kept by the last present(), so a frame half drawn since then does not show.
    bool saveScreenshot(const std::filesystem::path& file, std::string& error) override;

    // SDL's first preferred locale (SystemLanguage.hpp).
    std::string systemLanguage() const override;
    bool openURL(const std::string& url) override;

    int msaaSamples() const { return samples_; }  // 0 when the driver had no multisampling for us

private:
    bool open(const std::string& title, int width, int height, int samples);
    void keepFrame();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    int samples_ = 0;
    bool closeRequested_ = false;
    bool fingerDown_ = false;
    int64_t finger_ = 0;  // SDL_FingerID of the finger that drives the pointer
    // The last presented frame, resolved to single samples (a GL framebuffer with a colour buffer).
    unsigned frameBuffer_ = 0, frameColor_ = 0;
    int frameWidth_ = 0, frameHeight_ = 0;
    bool framePresented_ = false;
};

}  // namespace fw
