#pragma once
// The start screen: Start opens the world list; Options and Exit do nothing yet.

#include "engine/gui/UiButton.hpp"
#include "game/ui/UIScreen.hpp"

class UIMainMenu : public UIScreen {
public:
    fw::Ref<fw::UiButton> startButton, optionsButton, exitButton;

    // The buttons are bound at creation: the screen is made and shown within the controller's first
    // frame.
    void awake() override;
};
