#pragma once
// Pictures the models paint with, made in code and put in the engine's texture store under the
// names the pieces ask for (unless the store finds a file of that name):
//   "train_df_burn"                       charred soot for a derailed vehicle (multiplies its paint)
//   "Materials/speedup_0" .. "_3"          the speed-up pad's arrows, a quarter of a chevron apart
//   "Materials/semaforo_rojo", "_verde"    a signal's face, its upper (red) or lower (green) lamp lit
//   "Materials/portal_gate"               a portal's shimmer: wavy bright bands that tile along v, so
//                                         that the gate scrolls them (UVAnimation) without a seam

#include <string>
#include <vector>

namespace fw {
class Engine;
}

class SceneryTextures {
public:
    // The signal face those two paint, in model units: its size, the heights of its green and red
    // lamps above its bottom edge, and the lamps' radius. The texture's top row is the face's top.
    static constexpr float kFaceWidth = 0.8f, kFaceHeight = 3.3f;
    static constexpr float kFaceGreenLamp = 0.45f, kFaceRedLamp = 2.85f, kFaceLampRadius = 0.25f;

    static const std::vector<std::string>& names();
    // Adds those the store does not have yet; nothing without a store.
    static void ensure(fw::Engine& engine);
};
