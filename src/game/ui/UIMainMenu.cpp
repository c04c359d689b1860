/*
 * Prepares the start screen at creation, making Start both the first focus and the way to the
 * world list; the click handler looks up the controller when pressed, not when bound.
 */
#include "game/ui/UIMainMenu.hpp"

#include "engine/core/GameObject.hpp"
#include "game/ui/UIController.hpp"

void UIMainMenu::awake() {
    if (startButton) firstSelectedParent = &startButton->gameObject();
    animScreenParent = getComponent<fw::Animation>();
    delayTimeParent = 0.5f;
    if (!startButton) return;
    startButton->addClickHandler([] {
        if (!UIController::instance) return;
        UIController::instance->HideScreen(EScreen::Main);
        UIController::instance->ShowScreen(EScreen::Worlds);
    });
}
