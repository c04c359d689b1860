#pragma once

#include <string>

namespace fw {

// One sound that began to play, as the engine records it for `ferrowick sim` and tests.
struct SoundStart {
    double time = 0;       // seconds on the engine's clock (see AudioEngine::setClock)
    std::string clip;      // the clip's name ("pito", "click")
    bool spatial = false;  // true: a 3D source placed in the world; false: 2D
    std::string owner;     // the label its source was given, e.g. the path of its object
};

}  // namespace fw
