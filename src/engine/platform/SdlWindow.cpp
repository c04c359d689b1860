#include "engine/platform/SdlWindow.hpp"

#include "engine/input/Input.hpp"
#include "engine/platform/PngFile.hpp"
#include "engine/platform/SystemLanguage.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <stdexcept>
#include <vector>

namespace fw {

namespace {

// Input.hpp's names are SDL's key names in lower case ("Left Ctrl" -> "left ctrl").
std::string keyName(SDL_Keycode key) {
    if (key == SDLK_AC_BACK) return "escape";  // Android's back button is the game's back key too
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

// A game pad's buttons are keys to the game: the pad moves and presses the menus' focus, and its
// B button is the back key.
std::string controllerKeyName(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "right";
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_START:
            return "return";
        case SDL_CONTROLLER_BUTTON_B:
            return "escape";
        default:
            return "";
    }
}

}  // namespace

bool SdlWindow::isSoftwareDriver(std::string_view glRenderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
        if (glRenderer.find(name) != std::string_view::npos) return true;
    return false;
}

bool SdlWindow::parseAntialiasing(const std::string& text, Antialiasing& into) {
    if (text == "auto")
        into = Antialiasing::Auto;
    else if (text == "msaa")
        into = Antialiasing::Msaa;
    else if (text == "none")
        into = Antialiasing::None;
    else
        return false;
    return true;
}

SdlWindow::SdlWindow(const std::string& title, int width, int height, Antialiasing antialiasing) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    }
    // Without X11 or Wayland SDL quietly falls back to drivers that show nothing; a player would see
    // a game that runs but no window. They are used only when asked for by name (SDL_VIDEODRIVER).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (!asked || driver != asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window: no display (neither X11 nor Wayland is reachable)");
    }
    // Without game pads (or their subsystem) the keyboard still does everything.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Multisampling is part of the visual picked with the window, so a driver without it makes the
    // window (or its context) fail; then we open one without.
    const int wanted = antialiasing == Antialiasing::None ? 0 : 4;
    if (!open(title, width, height, wanted) && (wanted == 0 || !open(title, width, height, 0))) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window with an OpenGL 3.3 core context: " + reason);
    }
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const std::string got = version ? version : "no version";
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("OpenGL 3.3 core is needed, the driver gave " + got);
    }
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    glRenderer_ = renderer ? renderer : "";
    if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples_) != 0) samples_ = 0;
    // The driver is known only once a context exists: a software one gets its window again, without
    // multisampling.
    if (antialiasing == Antialiasing::Auto && isSoftwareDriver(glRenderer_) && samples_ > 0) {
        // SDL unloads the GL driver with its last window; holding it keeps the driver (and what it
        // allocated) in place for the second window.
        const bool held = SDL_GL_LoadLibrary(nullptr) == 0;
        close();
        const bool reopened = open(title, width, height, 0);
        if (held) SDL_GL_UnloadLibrary();
        if (!reopened) {
            const std::string reason = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw std::runtime_error("cannot open a window with an OpenGL 3.3 core context: " + reason);
        }
        samples_ = 0;
    }
    SDL_GL_SetSwapInterval(0);
}

bool SdlWindow::open(const std::string& title, int width, int height, int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return false;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    return true;
}

void SdlWindow::close() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

SdlWindow::~SdlWindow() {
    SDL_GL_MakeCurrent(window_, context_);
    if (frameBuffer_) glDeleteFramebuffers(1, &frameBuffer_);
    if (frameColor_) glDeleteRenderbuffers(1, &frameColor_);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::pollEvents(Input& input) {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    // Mouse positions come in window units, which are not pixels on a scaled (high-DPI) screen.
    const float scaleX = windowWidth > 0 ? static_cast<float>(width()) / windowWidth : 1.0f;
    const float scaleY = windowHeight > 0 ? static_cast<float>(height()) / windowHeight : 1.0f;
    const auto mouse = [&](int x, int y) { return glm::vec2(x * scaleX, y * scaleY); };
    const auto finger = [&](const SDL_TouchFingerEvent& e) {
        return glm::vec2(e.x * width(), e.y * height());
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                closeRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        closeRequested_ = true;
                        break;
                    // Where a phone suspends the game, a desktop window loses the player's eye.
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (pauseOnFocusLoss) notifyApplicationPause(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (pauseOnFocusLoss) notifyApplicationPause(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        notifyApplicationPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        notifyApplicationPause(false);
                        damaged_ = true;
                        break;
                    // Without a compositor the system may have painted over the last frame.
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        damaged_ = true;
                        break;
                    default:
                        break;
                }
                break;
            // SDL also turns touches into mouse events and may turn clicks into touches; each
            // reaches the pointer once, from its own source.
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button == SDL_BUTTON_RIGHT) {
                    if (e.type == SDL_MOUSEBUTTONDOWN)
                        input.secondaryPressed(mouse(e.button.x, e.button.y));
                    else
                        input.secondaryReleased(mouse(e.button.x, e.button.y));
                    break;
                }
                if (e.button.button != SDL_BUTTON_LEFT) break;
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    input.pointerPressed(mouse(e.button.x, e.button.y));
                } else {
                    input.pointerReleased(mouse(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) input.pointerMoved(mouse(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || fingerDown_) break;
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                input.pointerPressed(finger(e.tfinger));
                break;
            case SDL_FINGERMOTION:
                if (fingerDown_ && e.tfinger.fingerId == finger_) input.pointerMoved(finger(e.tfinger));
                break;
            case SDL_FINGERUP:
                if (fingerDown_ && e.tfinger.fingerId == finger_) {
                    fingerDown_ = false;
                    input.pointerReleased(finger(e.tfinger));
                }
                break;
            case SDL_MOUSEWHEEL: {
                const float amount = e.wheel.preciseY;  // notches, positive away from the user
                input.scrolled(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -amount : amount);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                SDL_GameControllerOpen(e.cdevice.which);  // closed with the subsystem
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                const std::string name = controllerKeyName(e.cbutton.button);
                if (name.empty()) break;
                if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                    input.keyPressed(name);
                } else {
                    input.keyReleased(name);
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;  // a held key is held, not pressed again
                const std::string name = keyName(e.key.keysym.sym);
                if (name.empty()) break;
                if (e.type == SDL_KEYDOWN) {
                    input.keyPressed(name);
                } else {
                    input.keyReleased(name);
                }
                break;
            }
            default:
                break;
        }
    }
    return !closeRequested_;
}

std::string SdlWindow::systemLanguage() const {
    return querySystemLanguage();
}

bool SdlWindow::openURL(const std::string& url) {
    return isWebAddress(url) && SDL_OpenURL(url.c_str()) == 0;
}

int SdlWindow::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlWindow::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void SdlWindow::beginFrame() {
    held_ = false;
    if (!clearLater) clear();
}

void SdlWindow::clear() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width(), height());
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(backgroundColor[0] / 255.0f, backgroundColor[1] / 255.0f, backgroundColor[2] / 255.0f, 1.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void SdlWindow::present() {
    if (held_ && shown_) return;
    damaged_ = false;
    if (keepFrames) keepFrame();
    SDL_GL_SwapWindow(window_);
    shown_ = true;
}

// After a swap the back buffer's content is undefined and the front buffer cannot be read on GLES
// or reliably under a compositor, so each presented frame is copied (and its samples resolved) into
// a framebuffer of our own. It is one GPU blit a frame.
void SdlWindow::keepFrame() {
    const int w = width(), h = height();
    if (w <= 0 || h <= 0) return;  // minimised: the last frame stays what it was
    if (!frameBuffer_) {
        glGenFramebuffers(1, &frameBuffer_);
        glGenRenderbuffers(1, &frameColor_);
    }
    if (w != frameWidth_ || h != frameHeight_) {
        glBindRenderbuffer(GL_RENDERBUFFER, frameColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColor_);
        frameWidth_ = w;
        frameHeight_ = h;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameBuffer_);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    framePresented_ = true;
}

bool SdlWindow::saveScreenshot(const std::filesystem::path& file, std::string& error) {
    if (!framePresented_) {
        error = file.string() + ": no frame has been presented yet";
        return false;
    }
    const int w = frameWidth_, h = frameHeight_;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (const GLenum code = glGetError(); code != GL_NO_ERROR) {
        error = file.string() + ": reading the frame failed (GL error " + std::to_string(code) + ")";
        return false;
    }
    // GL rows run bottom to top, PNG rows top to bottom.
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const uint8_t* from = &rgba[static_cast<size_t>(h - 1 - y) * w * 4];
        uint8_t* to = &rgb[static_cast<size_t>(y) * w * 3];
        for (int x = 0; x < w; ++x) {
            to[x * 3 + 0] = from[x * 4 + 0];
            to[x * 3 + 1] = from[x * 4 + 1];
            to[x * 3 + 2] = from[x * 4 + 2];
        }
    }
    try {
        PngFile::write(file, w, h, rgb);
    } catch (const std::runtime_error& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace fw
