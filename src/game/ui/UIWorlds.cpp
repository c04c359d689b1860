#include "game/ui/UIWorlds.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/TextureStore.hpp"
#include "game/progress/LevelSelection.hpp"
#include "game/services/LocaleManager.hpp"
#include "game/ui/UIController.hpp"
#include "game/ui/UILevels.hpp"

namespace {

std::shared_ptr<const fw::Texture> picture(fw::Engine& engine, const std::string& name) {
    return engine.textures() ? engine.textures()->load(name) : nullptr;
}

}  // namespace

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

bool UIWorlds::isWorldOpen(int i) {
    if (i == 0) return true;
    for (int j = i - 1; j >= 0; --j) {
        const int count = LevelSelection::LevelCount[static_cast<std::size_t>(j)];
        if (count != 0) return LevelSelection::isLevelComplete(j, count - 1) > 0;
    }
    return true;
}

void UIWorlds::fill() {
    for (std::size_t i = 0; i < worldsName.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        worldsName[i] = LocaleManager::getLiteral("NAME_WORLD_" + n);
        worldsActiveImage[i] = picture(engine(), "Worlds/NAME_WORLD_" + n);
        worldsDisabledImage[i] = picture(engine(), "Worlds/NAME_WORLD_" + n + "_DISABLED");
        isActiveWorlds[i] = isWorldOpen(static_cast<int>(i));
        fw::GameObject* copy = engine().instantiate(worldObj, parentObj.get());
        UIWorldBox* box = copy ? copy->getComponent<UIWorldBox>() : nullptr;
        if (!box) continue;
        copy->setPosition(copy->position() + fw::Vec3(spacing.x * static_cast<float>(i % columns),
                                                      spacing.y * static_cast<float>(i / columns), 0));
        uiWorldList.push_back(box);
        copy->setActive(true);
        box->uiWorlds = this;
        box->worldID = static_cast<int>(i);
        if (box->worldName) box->worldName->text = worldsName[i];
        if (box->worldImage)
            box->worldImage->setTexture(isActiveWorlds[i] ? worldsActiveImage[i] : worldsDisabledImage[i]);
        if (box->thisButton) {
            box->thisButton->interactable = isActiveWorlds[i];
            const int world = static_cast<int>(i);
            box->thisButton->addClickHandler([this, world] { Next(world); });
        }
    }
    if (!uiWorldList.empty() && uiWorldList.front() && uiWorldList.front()->thisButton &&
        UIController::instance)
        UIController::instance->FirstSelectedGameObject(&uiWorldList.front()->thisButton->gameObject());
}

void UIWorlds::Next(int i) {
    UIController* c = UIController::instance;
    if (!c) return;
    c->HideScreen(EScreen::Worlds);
    if (auto* levels = dynamic_cast<UILevels*>(c->screen(EScreen::Levels))) levels->Init(i);
    c->ShowScreen(EScreen::Levels);
}
