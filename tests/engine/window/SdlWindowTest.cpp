/*
 * Opens real SDL windows with an OpenGL context and checks what they report: context version,
 * size, screenshots, pause notices, and keyboard, mouse and touch input. The fixture opens a
 * window, waits for the X server to go quiet, then lets tests push made-up events into SDL's
 * queue; pollEvents turns them into calls on an Input, whose state is checked after beginFrame.
 * Drawing tests clear the framebuffer with known colours, present, and read the saved PNG back.
 * The last test needs no fixture: it rewrites the display variables for its own scope to see how
 * the window behaves without a display server.
 */
#include "engine/platform/SdlWindow.hpp"

#include "KeepLibrariesLoaded.hpp"
#include "PngImage.hpp"
#include "engine/input/Input.hpp"

#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Gives a test its own window and Input. When DISPLAY is unset or empty, SetUp skips before the
// window exists, and googletest then does not run the test body, so bodies can use window_ without
// a null check.
class SdlWindowTest : public testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            GTEST_SKIP() << "no X server: DISPLAY is unset (scripts/xvfb-test starts a virtual one)";
        }
        window_ = std::make_unique<fw::SdlWindow>();
        // Has to follow the window's creation: only libraries already loaded can be pinned, and
        // opening the window is what brings in the GL driver.
        keepLibrariesLoaded();
        // The X server's own events about the new window (mapping, focus, the pointer entering) come
        // in over a short while; let them pass so they cannot mix with the events a test pushes.
        fw::Input ignored;
        // Ends after five empty rounds in a row, or after 100 rounds (at least a second of delays)
        // if the server never falls silent. One event resets the count, so a late focus change
        // after four quiet rounds starts the wait again.
        for (int quiet = 0, round = 0; quiet < 5 && round < 100; ++round) {
            SDL_Delay(10);
            SDL_PumpEvents();
            // With a null buffer and SDL_PEEKEVENT this only counts queued events and removes
            // none. It has to look before pollEvents below takes them, or each round would seem
            // quiet.
            const bool any = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
            quiet = any ? 0 : quiet + 1;
            window_->pollEvents(ignored);
        }
    }

    // SDL copies the event into its queue, so a temporary is fine. A result of 0 means an event
    // filter dropped it, and a negative one is an error. The assertion leaves only this helper:
    // the test goes on, marked as failed.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.sym = sym;
        return e;
    }
    // Here which is the mouse button and mouse is the device id, which SDL's own struct calls
    // which. Passing SDL_TOUCH_MOUSEID as the device marks a click that SDL made up from a touch.
    static SDL_Event button(Uint32 type, int x, int y, Uint8 which = SDL_BUTTON_LEFT, Uint32 mouse = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = mouse;
        e.button.button = which;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // x and y are fractions of the window from 0 to 1, not pixels. The touch device is the same
    // throughout, so fingers differ only by id.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Polls the window and turns the events into one frame of input.
    void frame() {
        // Polling comes first, so that the events pushed before this call belong to the frame that
        // beginFrame starts and the checks after it see them.
        ASSERT_TRUE(window_->pollEvents(input_));
        input_.beginFrame();
    }

    std::unique_ptr<fw::SdlWindow> window_;
    fw::Input input_;
};

TEST_F(SdlWindowTest, OpensAnOpenGl33CoreContextAtTheDefaultSize) {
    GLint major = 0, minor = 0, profile = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    // Folds the version into one number, so 3.3 gives 33 and 4.6 gives 46, while 3.2 gives 32 and
    // fails.
    EXPECT_GE(major * 10 + minor, 33);
    EXPECT_NE(profile & GL_CONTEXT_CORE_PROFILE_BIT, 0);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(version, nullptr);
    std::printf("GL_VERSION %s, GL_RENDERER %s, MSAA samples %d\n", version, renderer,
                window_->msaaSamples());
    RecordProperty("gl_version", version);
    EXPECT_EQ(window_->width(), 1280);
    EXPECT_EQ(window_->height(), 720);
}

TEST_F(SdlWindowTest, ScreenshotIsTheLastPresentedFrameTopRowFirst) {
    // The process id keeps test processes running side by side from overwriting each other's
    // picture.
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / ("ferrowick_window_" + std::to_string(getpid()) + ".png");
    std::string error;
    EXPECT_FALSE(window_->saveScreenshot(file, error));
    EXPECT_EQ(error, file.string() + ": no frame has been presented yet");

    window_->beginFrame();
    window_->present();
    ASSERT_TRUE(window_->saveScreenshot(file, error)) << error;
    const PngImage sky = PngImage::read(file);
    ASSERT_EQ(sky.width, 1280);
    ASSERT_EQ(sky.height, 720);
    // Two opposite corners and the centre, (1279, 719) being the last pixel of a 1280 by 720
    // picture.
    for (auto [x, y] : {std::pair{0, 0}, {640, 360}, {1279, 719}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(sky.pixel(x, y)[0], fw::Window::backgroundColor[0]);
        EXPECT_EQ(sky.pixel(x, y)[1], fw::Window::backgroundColor[1]);
        EXPECT_EQ(sky.pixel(x, y)[2], fw::Window::backgroundColor[2]);
    }

    // A known colour, with a red block where GL puts its origin: the bottom-left corner.
    window_->beginFrame();
    // In 8 bits a channel these are 51, 102 and 153 (0.2 * 255 = 51), the values expected below.
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // glClear obeys the scissor box, so the second clear paints only 100 by 50 pixels. The test is
    // switched off again because it is context state and would confine later clears too.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 100, 50);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    window_->present();
    window_->beginFrame();  // drawn since, but not presented: must not show
    ASSERT_TRUE(window_->saveScreenshot(file, error)) << error;
    const PngImage shot = PngImage::read(file);
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    // GL counts rows from the bottom and the PNG from the top, so the block covers columns 0 to 99
    // and rows 670 to 719. (99, 670) is its inner corner, while (100, 719) and (0, 669) lie one
    // pixel outside it. A picture saved upside down would have red at (0, 0).
    const struct {
        int x, y;
        uint8_t r, g, b;
    } expected[] = {
        {0, 0, 51, 102, 153},   {1279, 0, 51, 102, 153}, {640, 360, 51, 102, 153}, {100, 719, 51, 102, 153},
        {0, 669, 51, 102, 153}, {0, 719, 255, 0, 0},     {99, 670, 255, 0, 0},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(std::to_string(e.x) + "," + std::to_string(e.y));
        EXPECT_EQ(shot.pixel(e.x, e.y)[0], e.r);
        EXPECT_EQ(shot.pixel(e.x, e.y)[1], e.g);
        EXPECT_EQ(shot.pixel(e.x, e.y)[2], e.b);
    }
    std::filesystem::remove(file);
}

// The game plays without keeping frames (a whole-frame copy each time); the screenshot is then
// the last frame presented while they were kept.
TEST_F(SdlWindowTest, FramesPresentedWhileNoneAreKeptAreNotInTheScreenshot) {
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / ("ferrowick_keep_" + std::to_string(getpid()) + ".png");
    std::string error;
    window_->keepFrames = false;
    window_->beginFrame();
    window_->present();
    EXPECT_FALSE(window_->saveScreenshot(file, error));
    EXPECT_EQ(error, file.string() + ": no frame has been presented yet");

    const auto presentCleared = [this](float r, float g, float b) {
        window_->beginFrame();
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        window_->present();
    };
    // Green is presented while frames are kept and red afterwards, so a green centre pixel proves
    // the later frame did not replace the kept one.
    window_->keepFrames = true;
    presentCleared(0, 1, 0);
    window_->keepFrames = false;
    presentCleared(1, 0, 0);
    ASSERT_TRUE(window_->saveScreenshot(file, error)) << error;
    const PngImage shot = PngImage::read(file);
    EXPECT_EQ(shot.pixel(640, 360)[0], 0);
    EXPECT_EQ(shot.pixel(640, 360)[1], 255);
    std::filesystem::remove(file);
}

TEST_F(SdlWindowTest, QuitOrCloseEndsThePolling) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    for (const SDL_Event& event : {quit, close}) {
        SCOPED_TRACE(event.type);
        // The old window goes before the new one is built; assigning alone would have both alive
        // for a moment. Each round needs a fresh window because a close request stays in force
        // once made.
        window_.reset();
        window_ = std::make_unique<fw::SdlWindow>();
        fw::Input input;
        push(key(SDL_KEYDOWN, SDLK_ESCAPE));  // the back key is the game's business, not a close
        EXPECT_TRUE(window_->pollEvents(input));
        push(event);
        EXPECT_FALSE(window_->pollEvents(input));
        EXPECT_FALSE(window_->pollEvents(input));  // and it stays asked
    }
}

TEST_F(SdlWindowTest, FocusMinimiseAndHideAreSuspendsAndTheirReturnsResumes) {
    const auto windowEvent = [&](Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        // The event carries the id of the window whose GL context is current, which is the
        // fixture's, as a real one from SDL would.
        e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        e.window.event = which;
        return e;
    };
    fw::Input input;
    for (const Uint8 away : {Uint8(SDL_WINDOWEVENT_FOCUS_LOST), Uint8(SDL_WINDOWEVENT_MINIMIZED),
                             Uint8(SDL_WINDOWEVENT_HIDDEN)}) {
        SCOPED_TRACE(int(away));
        // Back in the foreground first, whatever the X server said meanwhile: other tests' windows
        // on the same virtual display take the focus from this one at any moment.
        push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
        push(windowEvent(SDL_WINDOWEVENT_RESTORED));
        window_->pollEvents(input);
        // Throws away the notices gathered so far, so that the next call returns only what the
        // events pushed below cause.
        window_->takeApplicationPauses();
        push(windowEvent(away));
        push(windowEvent(away));  // said twice: one notice
        window_->pollEvents(input);
        EXPECT_EQ(window_->takeApplicationPauses(), std::vector<bool>{true});
        // Both returns are sent whichever way the window went away, and together they must give a
        // single resume notice.
        push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
        push(windowEvent(SDL_WINDOWEVENT_RESTORED));
        window_->pollEvents(input);
        EXPECT_EQ(window_->takeApplicationPauses(), std::vector<bool>{false});
    }
    // A scripted run leaves the focus out of it.
    window_->pauseOnFocusLoss = false;
    // The loop left the window in the foreground, where this same event gave one suspend notice in
    // its first round. An empty list therefore comes from the setting.
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    window_->pollEvents(input);
    EXPECT_TRUE(window_->takeApplicationPauses().empty());
}

TEST_F(SdlWindowTest, KeysReachInputByTheirLowerCaseNames) {
    push(key(SDL_KEYDOWN, SDLK_ESCAPE));
    push(key(SDL_KEYDOWN, SDLK_LCTRL));
    push(key(SDL_KEYDOWN, SDLK_t));
    push(key(SDL_KEYDOWN, SDLK_SPACE));
    frame();
    for (const char* name : {"escape", "left ctrl", "t", "space"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(input_.keyDown(name));
    }

    push(key(SDL_KEYUP, SDLK_ESCAPE));
    // Space went down in the first frame and was not released, so the repeat must leave it held
    // without counting as a new press.
    push(key(SDL_KEYDOWN, SDLK_SPACE, true));  // auto-repeat of a held key
    frame();
    EXPECT_TRUE(input_.keyUp("escape"));
    EXPECT_FALSE(input_.keyHeld("escape"));
    EXPECT_FALSE(input_.keyDown("space"));
    EXPECT_TRUE(input_.keyHeld("space"));

    push(key(SDL_KEYDOWN, SDLK_RSHIFT));
    frame();
    EXPECT_TRUE(input_.shiftHeld());
    EXPECT_TRUE(input_.controlHeld()) << "left ctrl is still held";
    push(key(SDL_KEYUP, SDLK_LCTRL));
    push(key(SDL_KEYUP, SDLK_RSHIFT));
    frame();
    EXPECT_FALSE(input_.shiftHeld() || input_.controlHeld());

    push(key(SDL_KEYDOWN, SDLK_AC_BACK));  // Android's back button
    push(key(SDL_KEYDOWN, SDLK_RETURN));
    push(key(SDL_KEYDOWN, SDLK_LEFT));
    frame();
    // Escape itself was released earlier, so this press can only come from the back button.
    EXPECT_TRUE(input_.keyDown("escape"));
    EXPECT_TRUE(input_.keyDown("return"));
    EXPECT_TRUE(input_.keyDown("left"));
}

TEST_F(SdlWindowTest, MouseAndTouchDriveOnePointerInPixels) {
    push(button(SDL_MOUSEBUTTONDOWN, 100, 50));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    // Both the whole and the precise step are filled in with the same amount, as SDL does for a
    // plain wheel.
    wheel.wheel.preciseY = 2.0f;
    push(wheel);
    frame();
    EXPECT_TRUE(input_.pointerDown());
    EXPECT_EQ(input_.pointerPosition(), glm::vec2(100, 50));
    EXPECT_EQ(input_.scrollDelta(), 2.0f);

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 200;
    motion.motion.y = 80;
    push(motion);
    push(button(SDL_MOUSEBUTTONUP, 210, 90));
    push(button(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_BUTTON_RIGHT));  // not the pointer
    frame();
    EXPECT_TRUE(input_.pointerUp());
    EXPECT_FALSE(input_.pointerHeld());
    // The release carries its own position, which replaces the motion's (200, 80). The right
    // button's (300, 300) comes later in the same frame and must not move the pointer.
    EXPECT_EQ(input_.pointerPosition(), glm::vec2(210, 90));
    EXPECT_TRUE(input_.secondaryDown()) << "the right button is the secondary one";
    push(button(SDL_MOUSEBUTTONUP, 300, 300, SDL_BUTTON_RIGHT));
    frame();
    EXPECT_TRUE(input_.secondaryUp());
    EXPECT_FALSE(input_.secondaryHeld());
    EXPECT_FALSE(input_.pointerDown() || input_.pointerHeld());

    // Fingers come in fractions of the window; the first one down is the pointer.
    push(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    push(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    push(button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));  // SDL's echo of the touch
    frame();
    EXPECT_TRUE(input_.pointerDown());
    // 0.5 * 1280 = 640 and 0.25 * 720 = 180. The second finger would have given (1152, 648) and
    // the echoed click (5, 5).
    EXPECT_EQ(input_.pointerPosition(), glm::vec2(640, 180));

    // Moving and lifting the second finger must neither drag the pointer nor release it while the
    // first is still down.
    push(finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
    push(finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
    frame();
    EXPECT_TRUE(input_.pointerHeld());
    EXPECT_FALSE(input_.pointerUp());
    EXPECT_EQ(input_.pointerPosition(), glm::vec2(640, 180));

    push(finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
    frame();
    EXPECT_TRUE(input_.pointerUp());
    // The lifted finger's last place counts: 0.25 * 1280 = 320 and 0.5 * 720 = 360.
    EXPECT_EQ(input_.pointerPosition(), glm::vec2(320, 360));
}

}  // namespace

// Sets environment variables for one scope and puts the old values back.
class ScopedEnvironment {
public:
    // A null value unsets the variable. The old value is copied into a string first, because the
    // pointer from getenv may not survive the change.
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        // Newest first, so a name set twice ends at its original value. The test below unsets
        // SDL_VIDEODRIVER and then sets it to offscreen: undoing that unsets it, then restores
        // what the caller had. The other way round would leave it unset.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    // An empty optional means the variable did not exist, which is not the same as an empty
    // string.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// SDL falls back to its offscreen driver when neither X11 nor Wayland answers: the game would run
// with no window to see. It needs no X server, so this runs everywhere.
TEST(SdlWindowWithoutDisplay, RefusesAnInvisibleWindowUnlessAskedForOne) {
    // Declared before the windows, so it is destroyed after them and they close under the same
    // environment they were opened in.
    ScopedEnvironment environment;
    environment.set("DISPLAY", nullptr);
    // Named rather than unset, because the Wayland client library tries a default socket name when
    // the variable is missing and could reach a real desktop.
    environment.set("WAYLAND_DISPLAY", "ferrowick-no-such-compositor");
    // A driver named in the caller's environment would replace SDL's own search, which is what
    // this part tests.
    environment.set("SDL_VIDEODRIVER", nullptr);
    try {
        fw::SdlWindow window;
        ADD_FAILURE() << "a window opened with no display";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "cannot open a window: no display (neither X11 nor Wayland is reachable)");
    }

    // Asked for by name, the offscreen driver is a real GL context (tools and tests may want one).
    environment.set("SDL_VIDEODRIVER", "offscreen");
    std::unique_ptr<fw::SdlWindow> window;
    try {
        window = std::make_unique<fw::SdlWindow>();
    } catch (const std::runtime_error& error) {
        // Whether offscreen GL works depends on the machine, so a refusal here skips the rest; a
        // failure already recorded above still counts.
        GTEST_SKIP() << "SDL's offscreen driver has no GL here: " << error.what();
    }
    keepLibrariesLoaded();
    window->beginFrame();
    window->present();
    EXPECT_EQ(window->width(), 1280);
}
