#include "game/ui/UIController.hpp"

#include "engine/core/Engine.hpp"

void UIController::awake() {
    fw::Engine& e = engine();
    const fw::Ref<fw::GameObject> own[] = {&gameObject(), setParentCanvas,
                                           eventSystem ? &eventSystem->gameObject() : nullptr};
    // One screen-based menu per process: a reload of its scene finds the first one alive, screens,
    // focus and all, and the copy goes with its own canvas and focus system (a second focus would
    // answer the same keys).
    if (instance && instance != this) {
        duplicate_ = true;
        for (const fw::Ref<fw::GameObject>& object : own)
            if (object) object->root().destroy();
        return;
    }
    e.time().setTimeScale(1);
    instance = this;
    // The screens live under the canvas and the focus system in its own object: both go along.
    for (const fw::Ref<fw::GameObject>& object : own)
        if (object) e.dontDestroyOnLoad(object->root());
}

void UIController::onDestroy() {
    // A controller already replaced by a newer one must not clear the newer one's pointer.
    if (instance == this) instance = nullptr;
}

void UIController::start() {
    if (duplicate_) return;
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
