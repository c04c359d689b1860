#pragma once
// The simulation frames the next shown frame runs, as the level being played asks for them (its
// fast-forward and slow motion); one a shown frame in every other scene. The window and the sim
// run their frames through this alike.

#include "engine/core/Ref.hpp"

namespace fw {
class Engine;
}
class WorldUpdater;

class ShownFrame {
public:
    int simulationFrames(fw::Engine& engine);

private:
    fw::Ref<WorldUpdater> level_;  // absent once its scene is gone
};
