#include "game/ui/UIScreen.hpp"

#include "engine/core/Engine.hpp"
#include "engine/gui/UiButton.hpp"
#include "engine/gui/UiText.hpp"
#include "game/progress/LevelSelection.hpp"
#include "game/services/LocaleManager.hpp"
#include "game/ui/UIController.hpp"

namespace {

// The screen's own texts are locale keys in its template; what the boxes say is set translated.
void translate(fw::GameObject& object) {
    auto shown = [](std::string& text) {
        if (!text.empty() && LocaleManager::existsLiteral(text)) text = LocaleManager::getLiteral(text);
    };
    if (auto* t = object.getComponent<fw::UiText>()) shown(t->text);
    if (auto* b = object.getComponent<fw::UiButton>()) shown(b->text);
    for (const auto& child : object.children()) translate(*child);
}

}  // namespace

void UIScreen::Show() {
    translate(gameObject());
    gameObject().setActive(true);
    AnimationShow(firstSelectedParent.get(), delayTimeParent);
}

void UIScreen::Hide() {
    AnimationHide(delayTimeParent);
}

void UIScreen::AnimationShow(fw::GameObject* firstSelected, float delayTime) {
    if (UIController::instance && firstSelected)
        UIController::instance->FirstSelectedGameObject(firstSelected);
    stopAllRoutines();
    startRoutine(DelayAnimationShow(delayTime));
}

void UIScreen::AnimationHide(float delayTime) {
    stopAllRoutines();
    startRoutine(DelayAnimationHide(delayTime));
}

fw::Routine UIScreen::DelayAnimationShow(float delayTime) {
    co_await fw::waitSeconds(delayTime);
    fire("In");
}

fw::Routine UIScreen::DelayAnimationHide(float delayTime) {
    fire("Out");
    co_await fw::waitSeconds(delayTime);
    gameObject().setActive(false);
}

void UIScreen::fire(const std::string& trigger) {
    lastTrigger_ = trigger;
    if (animScreenParent) animScreenParent->play(trigger);
}

int UIScreen::CountTotalEarnedStars(int /*currentWorld*/) {
    // Through the catalogue's reading of the store, which also takes progress that the preference
    // table wrote as text.
    int sum = 0;
    for (int a = 0; a < LevelSelection::worldCount; ++a)
        for (int i = 1; i <= LevelSelection::LevelCount[static_cast<std::size_t>(a)]; ++i) {
            const int v = LevelSelection::isLevelComplete(a, i - 1);
            if (v > 0) sum += v - 1;
        }
    return sum;
}
