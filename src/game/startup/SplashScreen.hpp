#pragma once
// The splash scene: its picture stays four seconds of game time, then the menu scene opens.

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

class SplashScreen : public fw::Component {
public:
    void start() override;
    virtual fw::Routine waitAndOpenMenu();
};
