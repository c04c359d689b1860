/*
 * Builds the world list once, at start, and leads from a world to its levels. `awake` sizes the
 * per-world vectors that `fill` then walks, so it has to run first. A click goes through `Next`,
 * which hides this screen, prepares the level list for the chosen world and shows it.
 */
#include "game/ui/UIWorlds.hpp"

#include "engine/core/Engine.hpp"
#include "game/progress/LevelSelection.hpp"
#include "game/services/LocaleManager.hpp"
#include "game/ui/UIController.hpp"
#include "game/ui/UILevels.hpp"

void UIWorlds::awake() {
    const std::size_t count = LevelSelection::LevelCount.size();
    worldsName.assign(count, "");
    worldsActiveImage.assign(count, nullptr);
    worldsDisabledImage.assign(count, nullptr);
    isActiveWorlds.assign(count, false);
    if (backButton)
        backButton->addClickHandler([] {
            if (!UIController::instance) return;
            UIController::instance->HideScreen(EScreen::Worlds);
            UIController::instance->ShowScreen(EScreen::Main);
        });
    animScreenParent = getComponent<fw::Animation>();
    delayTimeParent = 0.5f;
}

void UIWorlds::start() {
    fill();
}

// A world opens when the last level of the nearest earlier world that has levels is complete. With
// level counts 5, 0 and 4, world 2 skips the empty world 1 and asks for level index 4 of world 0.
bool UIWorlds::isWorldOpen(int i) {
    if (i == 0) return true;
    for (int j = i - 1; j >= 0; --j) {
        const int count = LevelSelection::LevelCount[static_cast<std::size_t>(j)];
        if (count != 0) return LevelSelection::isLevelComplete(j, count - 1) > 0;
    }
    // Reached when all earlier worlds are empty, which leaves nothing to complete first.
    return true;
}

void UIWorlds::fill() {
    for (std::size_t i = 0; i < worldsName.size(); ++i) {
        // Names and pictures count worlds from 1, indices from 0: i = 0 reads "NAME_WORLD_1" but
        // its click calls `Next(0)`.
        const std::string n = std::to_string(i + 1);
        worldsName[i] = LocaleManager::getLiteral("NAME_WORLD_" + n);
        worldsActiveImage[i] = picture("Worlds/NAME_WORLD_" + n);
        worldsDisabledImage[i] = picture("Worlds/NAME_WORLD_" + n + "_DISABLED");
        isActiveWorlds[i] = isWorldOpen(static_cast<int>(i));
        fw::GameObject* copy = makeBox(worldObj, parentObj.get(), i, columns, spacing);
        UIWorldBox* box = copy ? copy->getComponent<UIWorldBox>() : nullptr;
        // A box that could not be made is left out of the list, while the vectors keep its entry.
        if (!box) continue;
        uiWorldList.push_back(box);
        box->uiWorlds = this;
        box->worldID = static_cast<int>(i);
        const int world = static_cast<int>(i);
        fillBox(box->worldName.get(), box->worldImage.get(), box->thisButton.get(), worldsName[i],
                isActiveWorlds[i] ? worldsActiveImage[i] : worldsDisabledImage[i], isActiveWorlds[i],
                [this, world] { Next(world); });
    }
    if (!uiWorldList.empty() && uiWorldList.front() && uiWorldList.front()->thisButton &&
        UIController::instance)
        UIController::instance->FirstSelectedGameObject(&uiWorldList.front()->thisButton->gameObject());
}

void UIWorlds::Next(int i) {
    UIController* c = UIController::instance;
    if (!c) return;
    c->HideScreen(EScreen::Worlds);
    // `Init` comes before the show, so that the boxes exist when the screen is activated. The cast
    // gives null when the screen is absent or of another type, and the list is then not rebuilt.
    if (auto* levels = dynamic_cast<UILevels*>(c->screen(EScreen::Levels))) levels->Init(i);
    c->ShowScreen(EScreen::Levels);
}
