/*
 * Binds each menu component class to a type name and its settable members to field names, through
 * which scene data reaches them. The strings are the contract with that data: a C++ member can be
 * renamed freely, but a changed string no longer matches files that use the old one.
 */
#include "game/ui/UIComponents.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/ui/UIController.hpp"
#include "game/ui/UIHUD.hpp"
#include "game/ui/UILevels.hpp"
#include "game/ui/UILoading.hpp"
#include "game/ui/UIMainMenu.hpp"
#include "game/ui/UIWorlds.hpp"

void registerUIComponents(fw::ComponentRegistry& registry) {
    registry.add<UIController>("UIController")
        .field("setParentCanvas", &UIController::setParentCanvas)
        .field("eventSystem", &UIController::eventSystem)
        .field("uiLoading", &UIController::uiLoading)
        .field("uiMainMenu", &UIController::uiMainMenu)
        .field("uiWorlds", &UIController::uiWorlds)
        .field("uiLevels", &UIController::uiLevels)
        .field("uiHUD", &UIController::uiHUD);
    // These three members come from UIScreen; they are exposed here because UILoading has no code
    // of its own that sets them.
    registry.add<UILoading>("UILoading")
        .field("firstSelectedParent", &UILoading::firstSelectedParent)
        .field("animScreenParent", &UILoading::animScreenParent)
        .field("delayTimeParent", &UILoading::delayTimeParent);
    // As with UILoading, the inherited screen settings can come only from the scene data or their
    // defaults.
    registry.add<UIHUD>("UIHUD")
        .field("firstSelectedParent", &UIHUD::firstSelectedParent)
        .field("animScreenParent", &UIHUD::animScreenParent)
        .field("delayTimeParent", &UIHUD::delayTimeParent);
    // The inherited screen fields are left out: `awake` assigns the animation and the delay
    // itself, and takes the first focus from `startButton`.
    registry.add<UIMainMenu>("UIMainMenu")
        .field("startButton", &UIMainMenu::startButton)
        .field("optionsButton", &UIMainMenu::optionsButton)
        .field("exitButton", &UIMainMenu::exitButton);
    registry.add<UIWorlds>("UIWorlds")
        .field("parentObj", &UIWorlds::parentObj)
        .field("worldObj", &UIWorlds::worldObj)
        .field("backButton", &UIWorlds::backButton)
        .field("columns", &UIWorlds::columns)
        .field("spacing", &UIWorlds::spacing);
    // `uiWorlds` and `worldID` are not exposed, because UIWorlds::fill assigns them on each box it
    // makes.
    registry.add<UIWorldBox>("UIWorldBox")
        .field("thisButton", &UIWorldBox::thisButton)
        .field("worldAnim", &UIWorldBox::worldAnim)
        .field("worldName", &UIWorldBox::worldName)
        .field("worldImage", &UIWorldBox::worldImage);
    // `columns` and `spacing` replace the defaults of 6 and 150 by 150; the animation and the
    // delay are assigned in `Init`.
    registry.add<UILevels>("UILevels")
        .field("parentObj", &UILevels::parentObj)
        .field("levelObj", &UILevels::levelObj)
        .field("backButton", &UILevels::backButton)
        .field("totalStarsText", &UILevels::totalStarsText)
        .field("columns", &UILevels::columns)
        .field("spacing", &UILevels::spacing);
    registry.add<UILevelBox>("UILevelBox")
        .field("thisButton", &UILevelBox::thisButton)
        .field("thisAnim", &UILevelBox::thisAnim)
        .field("levelName", &UILevelBox::levelName)
        .field("levelImage", &UILevelBox::levelImage);
}
