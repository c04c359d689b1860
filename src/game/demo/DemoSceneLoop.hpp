#pragma once
// Loads `nextScene` after `seconds` of real time, or when the back key is released.

#include "engine/core/Component.hpp"

#include <string>

class DemoSceneLoop : public fw::Component {
public:
    std::string nextScene;
    float seconds = 5;  // seconds of real time

    void start() override;
    void update() override;

private:
    fw::Routine wait();
};
