#pragma once
// The one-cell level crossing of two straights. It hands every bogie a straight that keeps the
// heading the bogie arrived with, so a train goes over on whichever of the two tracks it came by.

#include "game/track/Railway.hpp"

class Railway_1x1_cross : public Railway {
public:
    void OnTriggerEnterNew(fw::GameObject& other) override;
    void OnTriggerExitNew(fw::GameObject& other) override;
    void start() override;
};
