#pragma once
// Frames per second and frame work time in the top right corner of the window, over everything
// else, for players and designers who want to see what a scene costs (`--frame-readout`, or
// "frame_readout": "on" in the settings file). It survives scene loads and reads the window loop's
// figures (FrameStats), which it does not own.

#include "engine/core/Component.hpp"

#include <string>

class FrameStats;

class FrameReadout : public fw::Component {
public:
    const FrameStats* stats = nullptr;

    void onGUI() override;

    // Puts a readout into the engine's lasting objects.
    static FrameReadout& show(fw::Engine& engine, const FrameStats& stats);

private:
    // Changed twice a second, so that it can be read, and so that a screen standing still under it
    // is not drawn again every frame for it.
    std::string text_;
    double shownAt_ = -1;
};
