/*
 * Builds the level list of one world and starts the level picked from it. Init must come first: it
 * sizes the parallel per-level vectors, which fill then writes by one shared index while it makes
 * the boxes. A box's click goes to Next, which either refuses and stamps refusedAt, the time onGUI
 * reads to draw a notice, or hides the screen and passes on to LoadLevel. Indexes are 0-based in
 * the vectors, levelID and isLevelChoosable, but 1-based in picture names, Next and
 * LevelSelection::currentLevel.
 */
#include "game/ui/UILevels.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/gui/Gui.hpp"
#include "game/progress/LevelSelection.hpp"
#include "game/services/LocaleManager.hpp"
#include "game/ui/UIController.hpp"

void UILevels::Init(int w) {
    if (backButton) {
        // Init can run again on the same screen; without the clear, each run would add one more
        // handler and a single press would go back several times.
        backButton->clearClickHandlers();
        backButton->addClickHandler([this] {
            destroyBoxes();
            if (!UIController::instance) return;
            UIController::instance->HideScreen(EScreen::Levels);
            UIController::instance->ShowScreen(EScreen::Worlds);
        });
    }
    destroyBoxes();
    animScreenParent = getComponent<fw::Animation>();
    delayTimeParent = 0.5f;
    currentWorld = w;
    // A negative w turns into a huge index here, so at() throws for it just as for a world past
    // the end of the table.
    const std::size_t count =
        static_cast<std::size_t>(LevelSelection::LevelCount.at(static_cast<std::size_t>(w)));
    levelsName.assign(count, "");
    levelsActiveImage.assign(count, nullptr);
    levelsDisabledImage.assign(count, nullptr);
    levelsIsActive.assign(count, false);
    totalEarnedStars = CountTotalEarnedStars(w);
    if (totalStarsText)
        totalStarsText->text =
            LocaleManager::getLiteral("UI_TOTAL_STARS") + " " + std::to_string(totalEarnedStars);
    fill();
}

// A stored value v above 0 means complete with v - 1 stars. Values 3 and 2 on levels 0 and 1 give
// 2 + 1 = 3 stars, so level 2 opens at a requirement of 3 but not of 4, unless it is complete
// already. For k = 0 the loop is skipped and 0 stars meet the requirement.
bool UILevels::isLevelChoosable(int w, int k) {
    const auto& needed = LevelSelection::LevelStarsNeeded.at(static_cast<std::size_t>(w));
    int stars = 0;         // earned on the levels before k
    bool previous = true;  // the level before k is complete (none before the first)
    for (int i = 0; i < k; ++i) {
        const int v = LevelSelection::isLevelComplete(w, i);
        if (v > 0) stars += v - 1;
        previous = v > 0;
    }
    const int v = LevelSelection::isLevelComplete(w, k);
    return v > 0 || (previous && stars >= needed.at(static_cast<std::size_t>(k)));
}

void UILevels::fill() {
    const std::string world = std::to_string(currentWorld);
    for (std::size_t k = 0; k < levelsName.size(); ++k) {
        const int n = static_cast<int>(k) + 1;
        const std::string image = "Levels/World_" + world + "/Level_" + world + "-" + std::to_string(n);
        levelsName[k] = LocaleManager::getLiteral(world + " - " + std::to_string(n));
        levelsDisabledImage[k] = picture(image);
        // Used for each choosable level, even one not completed yet.
        levelsActiveImage[k] = picture(image + "_Complete");
        levelsIsActive[k] = isLevelChoosable(currentWorld, static_cast<int>(k));
        fw::GameObject* copy = makeBox(levelObj, parentObj.get(), k, columns, spacing);
        UILevelBox* box = copy ? copy->getComponent<UILevelBox>() : nullptr;
        // Skipped levels leave uiLevelList shorter than levelsName, so match a box to its level by
        // levelID, not by its place in the list.
        if (!box) continue;
        uiLevelList.push_back(box);
        box->uiLevels = this;
        box->levelID = static_cast<int>(k);
        fillBox(box->levelName.get(), box->levelImage.get(), box->thisButton.get(), levelsName[k],
                levelsIsActive[k] ? levelsActiveImage[k] : levelsDisabledImage[k], levelsIsActive[k],
                [this, n] { Next(n); });
    }
    if (!uiLevelList.empty() && uiLevelList.front() && uiLevelList.front()->thisButton &&
        UIController::instance)
        UIController::instance->FirstSelectedGameObject(&uiLevelList.front()->thisButton->gameObject());
}

void UILevels::destroyBoxes() {
    for (const fw::Ref<UILevelBox>& box : uiLevelList)
        if (box) box->gameObject().destroy();
    uiLevelList.clear();
}

void UILevels::Next(int n) {
    // A level whose scene has not arrived in this build: hiding the list to load it would leave a
    // blank screen with no way out. The list stays and says so.
    const std::string scene = LevelSelection::sceneName(currentWorld, n);
    // Without a scene source this check is passed over and the load is tried.
    if (engine().sceneSource() && engine().buildIndexOf(scene) < 0) {
        engine().log().warning("screen menu: level " + std::to_string(n) + " of world " +
                               std::to_string(currentWorld) + " has no scene '" + scene +
                               "' in this build yet");
        refusedAt = static_cast<float>(engine().time().realtimeSinceStartup());
        return;
    }
    if (UIController::instance) UIController::instance->HideScreen(EScreen::Levels);
    LoadLevel(n);
}

void UILevels::onGUI() {
    fw::Gui* gui = engine().gui();
    const float now = static_cast<float>(engine().time().realtimeSinceStartup());
    // With a refusal at 10 s the notice lasts until 12.5 s, and another refusal restarts it. Real
    // time keeps it independent of the time scale.
    if (!gui || now - refusedAt > 2.5f) return;
    const float W = static_cast<float>(engine().screenWidth()),
                H = static_cast<float>(engine().screenHeight());
    fw::GuiStyle style;
    style.font = "Fonts/GLAWB";
    style.fontSize = 0.06f * H;
    style.alignment = fw::TextAnchor::MiddleCenter;
    style.wordWrap = true;
    style.outline = 0.004f * H;
    // At 1280x720 this is a box at (128, 576), 1024 by 108, with 43.2 pixel text.
    gui->label({0.1f * W, 0.8f * H, 0.8f * W, 0.15f * H}, LocaleManager::getLiteral("NEW_LEVELS"), &style);
}

void UILevels::LoadLevel(int n) {
    // The choice is stored before the load is asked for, so it is in place whenever the scene
    // starts.
    LevelSelection::currentWorld = currentWorld;
    LevelSelection::currentLevel = n;
    engine().loadScene(LevelSelection::sceneName(currentWorld, n));
}
