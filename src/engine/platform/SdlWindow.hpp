#pragma once
// The game's window on a desktop: SDL2 with an OpenGL 3.3 core context (reached through libepoxy)
// and no vsync, since the frame loop paces itself. Antialiasing is chosen for what it costs: 4x
// multisampling where a GPU does it (and the driver offers it), none under a software rasteriser
// (Mesa's llvmpipe or softpipe), where every sample is shaded on the CPU and 4x MSAA doubles the
// frame time. The settings file's "antialiasing" ("auto", "msaa" or "none") overrides the choice.
// Pointer positions and width() / height() are in drawable pixels, so they match what GL draws even
// where the system scales windows. Only the left mouse button and the first finger down drive the
// pointer; a second finger is ignored until the first is lifted.

#include "engine/platform/Window.hpp"

#include <cstdint>
#include <string>
#include <string_view>

struct SDL_Window;

namespace fw {

class SdlWindow : public Window {
public:
    // Opens the window and makes its GL context current. Throws std::runtime_error with SDL's error
    // text when there is no display, no window or no OpenGL 3.3 core context.
    enum class Antialiasing { Auto, Msaa, None };
    // "auto", "msaa" or "none"; false for anything else.
    static bool parseAntialiasing(const std::string& text, Antialiasing& into);
    // A GL_RENDERER text naming a rasteriser that runs on the CPU.
    static bool isSoftwareDriver(std::string_view glRenderer);

    explicit SdlWindow(const std::string& title = "Ferrowick", int width = 1280, int height = 720,
                       Antialiasing antialiasing = Antialiasing::Auto);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool pollEvents(Input& input) override;
    int width() const override;
    int height() const override;
    // Sets the viewport to the whole drawable area and clears colour, depth and stencil to the
    // background (scissor test off, all write masks on, so the clear reaches every pixel).
    void beginFrame() override;
    // Keeps a copy of the frame for saveScreenshot (while `keepFrames`), then swaps; a held frame
    // (holdFrame) is not swapped, and the screen goes on showing the last one presented.
    void present() override;
    // With `clearLater`, beginFrame leaves the drawable as it is and whoever draws calls clear()
    // first, so that a frame that is then held costs nothing.
    bool clearLater = false;
    void clear();
    // This frame shows what the last presented one showed: present() leaves the screen alone.
    void holdFrame() { held_ = true; }
    // Whether the screen may have lost the last presented frame (shown again, resized, exposed):
    // it must be drawn again, not held.
    bool damaged() const { return damaged_ || !shown_; }
    // The copy is a blit of the whole frame, which a software rasteriser pays for: a game that
    // takes no screenshot until its last frame turns it off until then.
    bool keepFrames = true;
    // Losing the focus counts as a suspend (the game pauses); a scripted run, where no player's eye
    // is on the window and other windows may take the focus, turns it off.
    bool pauseOnFocusLoss = true;
    // Saves the copy kept by the last present(), so a frame half drawn since then does not show.
    bool saveScreenshot(const std::filesystem::path& file, std::string& error) override;

    // SDL's first preferred locale (SystemLanguage.hpp).
    std::string systemLanguage() const override;
    bool openURL(const std::string& url) override;

    int msaaSamples() const { return samples_; }  // 0 when the driver had no multisampling for us
    // GL_RENDERER of the context, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    const std::string& glRenderer() const { return glRenderer_; }

private:
    bool open(const std::string& title, int width, int height, int samples);
    void close();
    void keepFrame();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    int samples_ = 0;
    std::string glRenderer_;
    bool closeRequested_ = false;
    bool fingerDown_ = false;
    int64_t finger_ = 0;  // SDL_FingerID of the finger that drives the pointer
    // The last presented frame, resolved to single samples (a GL framebuffer with a colour buffer).
    unsigned frameBuffer_ = 0, frameColor_ = 0;
    int frameWidth_ = 0, frameHeight_ = 0;
    bool framePresented_ = false;
    bool held_ = false, damaged_ = true, shown_ = false;  // shown_: a frame has been swapped in
};

}  // namespace fw
