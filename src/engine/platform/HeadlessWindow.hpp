#pragma once
// The window of `ferrowick sim` and the tests: a size the program sets, and no display. It has no events of
// its own (the sim script feeds Input directly) and no GL, so nothing is drawn into it: a screenshot is a PNG
// of the background colour at the window's size, which keeps sim runs that save one working.

#include "engine/platform/Window.hpp"

#include <string>
#include <utility>
#include <vector>

namespace fw {

class HeadlessWindow : public Window {
public:
    // Throws std::invalid_argument unless both sizes are positive.
    explicit HeadlessWindow(int width = 1280, int height = 720);

    bool pollEvents(Input&) override { return true; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void beginFrame() override { ++begunFrames_; }
    void present() override { ++presentedFrames_; }
    // Fails (like the real window) until a frame has been presented.
    bool saveScreenshot(const std::filesystem::path& file, std::string& error) override;

    // No device to ask: the language is what the program was told ("Unknown" until then).
    std::string systemLanguage() const override { return systemLanguage_; }
    void setSystemLanguage(std::string name) { systemLanguage_ = std::move(name); }
    // No browser: the addresses it was asked to open are kept, in order (refused ones are not).
    bool openURL(const std::string& url) override {
        if (!isWebAddress(url)) return false;
        openedURLs_.push_back(url);
        return true;
    }
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }

    // The user dragged the window to a new size (throws std::invalid_argument unless both sizes
    // are positive): from the next frame on the game sees it, as it does a real window's.
    void resize(int width, int height);

    // The platform's suspend and resume, as a minimised or refocused window reports them.
    void suspend() { notifyApplicationPause(true); }
    void resume() { notifyApplicationPause(false); }

    long long begunFrames() const { return begunFrames_; }
    long long presentedFrames() const { return presentedFrames_; }

private:
    int width_, height_;
    long long begunFrames_ = 0, presentedFrames_ = 0;
    std::string systemLanguage_ = "Unknown";
    std::vector<std::string> openedURLs_;
};

}  // namespace fw
