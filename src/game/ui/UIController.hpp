#pragma once
// The screen-based menu: five screens made from their templates under the canvas object, one shown
// at a time, and the focus that the arrow keys (or a game pad's stick, as arrow keys) and Return
// move and press. The controller and its screens last across scene loads.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/gui/UiFocus.hpp"
#include "game/ui/EScreen.hpp"
#include "game/ui/UIScreen.hpp"

#include <map>
#include <string>

class UIController : public fw::Component {
public:
    static inline UIController* instance = nullptr;
    fw::Ref<fw::GameObject> setParentCanvas;
    fw::Ref<fw::UiFocus> eventSystem;
    std::string uiLoading, uiMainMenu, uiWorlds, uiLevels, uiHUD;  // template paths
    std::map<EScreen, fw::Ref<UIScreen>> screens;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void FirstSelectedGameObject(fw::GameObject* firstSelectedObj);
    void ShowScreen(EScreen sc);
    void HideScreen(EScreen sc);
    UIScreen* screen(EScreen sc) const;

private:
    void InstantiateScreens();
    bool duplicate_ = false;  // a later copy of the controller, on its way out
};
