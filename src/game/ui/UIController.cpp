/*
 * Creates the screens from templates at start, keeps them by EScreen value and forwards show and
 * hide requests to them. `awake` publishes `instance` before `start` shows the first screen, which
 * needs it to move the focus. ShowScreen does not hide the screen shown before, so callers pair it
 * with HideScreen.
 */
#include "game/ui/UIController.hpp"

#include "engine/core/Engine.hpp"

void UIController::awake() {
    // The screens' delays run in game time and would stall if the time scale were left at 0.
    engine().time().setTimeScale(1);
    instance = this;
    engine().dontDestroyOnLoad(gameObject().root());
}

void UIController::onDestroy() {
    // A controller already replaced by a newer one must not clear the newer one's pointer.
    if (instance == this) instance = nullptr;
}

void UIController::start() {
    InstantiateScreens();
    ShowScreen(EScreen::Main);
}

void UIController::InstantiateScreens() {
    const std::pair<EScreen, const std::string*> order[] = {{EScreen::Loading, &uiLoading},
                                                            {EScreen::Main, &uiMainMenu},
                                                            {EScreen::Worlds, &uiWorlds},
                                                            {EScreen::Levels, &uiLevels},
                                                            {EScreen::HUD, &uiHUD}};
    for (const auto& [sc, path] : order) {
        if (path->empty()) continue;
        fw::GameObject* copy = engine().instantiate(*path, setParentCanvas.get());
        if (!copy) continue;  // logged by the engine
        copy->setActive(false);
        if (UIScreen* s = copy->getComponent<UIScreen>()) screens[sc] = s;
    }
}

void UIController::FirstSelectedGameObject(fw::GameObject* firstSelectedObj) {
    if (!eventSystem) return;
    fw::GameObject& focus = eventSystem->gameObject();
    focus.setActive(false);
    eventSystem->firstSelected = firstSelectedObj;
    eventSystem->select(firstSelectedObj);
    focus.setActive(true);
}

UIScreen* UIController::screen(EScreen sc) const {
    const auto found = screens.find(sc);
    return found == screens.end() ? nullptr : found->second.get();
}

void UIController::ShowScreen(EScreen sc) {
    // A screen whose path was empty or whose template could not be made is not in the map, and the
    // request does nothing.
    if (UIScreen* s = screen(sc)) s->Show();
}

void UIController::HideScreen(EScreen sc) {
    if (UIScreen* s = screen(sc)) s->AnimationHide(s->delayTimeParent);
}
