#pragma once
// Where the player hears from: the component that scene files call "AudioListener", put on the main
// camera. Every frame, after the objects have moved, it places the engine's one listener at its
// object, facing the way the object faces, so 3D sources pan and fade as the camera sees them.
// Without an audio engine (bare engine tests) it does nothing.

#include "engine/core/Component.hpp"

namespace fw {

class AudioListenerComponent : public Component {
public:
    void start() override { follow(); }
    void lateUpdate() override { follow(); }

private:
    void follow();
};

}  // namespace fw
