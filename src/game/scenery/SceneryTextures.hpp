#pragma once
// Pictures the models paint with, made in code and put in the engine's texture store under the
// names the pieces ask for (unless the store finds a file of that name):
//   "train_df_burn"                       charred soot for a derailed vehicle (multiplies its paint)
//   "Materials/speedup_0" .. "_3"          the speed-up pad's arrows, a quarter of a chevron apart
//   "Materials/semaforo_rojo", "_verde"    a signal's face, lit red or green

#include <string>
#include <vector>

namespace fw {
class Engine;
}

class SceneryTextures {
public:
    static const std::vector<std::string>& names();
    // Adds those the store does not have yet; nothing without a store.
    static void ensure(fw::Engine& engine);
};
