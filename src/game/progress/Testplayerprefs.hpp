#pragma once
// The preference-store test scene's behaviour: at its first frame it counts one more start in the
// engine-store integer "CURRENT_LEVEL" and logs "cl=" with the new count, so that running the scene
// twice on one data folder shows whether the store kept its value.

#include "engine/core/Component.hpp"

class Testplayerprefs : public fw::Component {
public:
    void start() override;
};
