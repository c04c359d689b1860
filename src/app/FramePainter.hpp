#pragma once
// Paints the window's frames: the 3D scene, then the GUI over it, or nothing at all when neither
// would change a pixel of what the screen already shows. A menu is mostly pictures standing still,
// and a software rasteriser pays for every pixel of every one of them each frame it draws them;
// held, such a frame costs the keys that tell it is the same (the GUI's quads and the scene's items,
// both built anyway) and no drawing or swap. The screen is drawn again whenever it may have lost
// the picture (the window shown again, resized or exposed).
//
// The engine draws the scene before its GUI pass and the GUI at the end of it; the painter does
// both at the end, once it knows whether the GUI changed. "hold_still_frames": "off" in the
// settings file draws every frame, for drivers or compositors that want it.

#include <cstdint>

namespace fw {
class Engine;
class GlRenderer;
class GuiRenderer;
class SdlWindow;
struct GuiDrawList;
}  // namespace fw

class FramePainter {
public:
    FramePainter(fw::Engine& engine, fw::SdlWindow& window, fw::GlRenderer& scene, fw::GuiRenderer& gui,
                 bool holdStillFrames);
    ~FramePainter();
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;

    // Frames drawn and frames held since the painter began.
    long drawn() const { return drawn_; }
    long held() const { return held_; }

private:
    void paint(const fw::GuiDrawList& list);

    fw::Engine& engine_;
    fw::SdlWindow& window_;
    fw::GlRenderer& scene_;
    fw::GuiRenderer& gui_;
    bool hold_;
    std::uint64_t sceneKey_ = 0;  // of the scene as last drawn; 0: not known
    long drawn_ = 0, held_ = 0;
};
