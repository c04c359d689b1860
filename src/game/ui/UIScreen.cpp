/*
 * Gives the menu screens their timed show and hide, and the list screens their box building.
 * Showing translates the object's texts, activates it and starts a delayed "In"; hiding starts
 * "Out" and a delayed deactivation. Both replace the screen's running routines, so one delay at
 * most is pending. `makeBox` places a copy and `fillBox` then gives it content and a click.
 */
#include "game/ui/UIScreen.hpp"

#include "engine/core/Engine.hpp"
#include "engine/gui/UiButton.hpp"
#include "engine/gui/UiImage.hpp"
#include "engine/gui/UiText.hpp"
#include "engine/render/TextureStore.hpp"
#include "game/progress/LevelSelection.hpp"
#include "game/services/LocaleManager.hpp"
#include "game/ui/UIController.hpp"

namespace {

// The screen's own texts are locale keys in its template; what the boxes say is set translated.
void translate(fw::GameObject& object) {
    // Only text that exists as a key is replaced, so repeated shows leave translated text as it
    // is, unless a translation is itself a key.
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
    // This stops all routines of the component, so one started by a derived screen would end here
    // too.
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
    // "Out" starts before the wait, which gives it `delayTime` seconds to play; a longer animation
    // is cut off by the deactivation.
    fire("Out");
    co_await fw::waitSeconds(delayTime);
    gameObject().setActive(false);
}

void UIScreen::fire(const std::string& trigger) {
    // Recorded even when there is no animation to play.
    lastTrigger_ = trigger;
    if (animScreenParent) animScreenParent->play(trigger);
}

int UIScreen::CountTotalEarnedStars(int /*currentWorld*/) {
    // Through the catalogue's reading of the store, which also takes progress that the preference
    // table wrote as text.
    int sum = 0;
    for (int a = 0; a < LevelSelection::worldCount; ++a)
        for (int i = 1; i <= LevelSelection::LevelCount[static_cast<std::size_t>(a)]; ++i) {
            // Levels count from 1 in this loop but are asked for from 0. Values 4, 1 and 0 add 3 +
            // 0 + 0 stars: 1 is complete without stars, 0 is not complete.
            const int v = LevelSelection::isLevelComplete(a, i - 1);
            if (v > 0) sum += v - 1;
        }
    return sum;
}

std::shared_ptr<const fw::Texture> UIScreen::picture(const std::string& name) const {
    return engine().textures() ? engine().textures()->load(name) : nullptr;
}

fw::GameObject* UIScreen::makeBox(const std::string& templatePath, fw::GameObject* parent, std::size_t index,
                                  int columns, fw::Vec2 spacing) {
    fw::GameObject* copy = engine().instantiate(templatePath, parent);
    if (!copy) return nullptr;
    // Zero or negative columns count as one, which avoids a division by zero below.
    const std::size_t cols = static_cast<std::size_t>(columns > 0 ? columns : 1);
    // The offset is added to the copy's own position: index 7 with 6 columns and spacing 150 is
    // column 1, row 1, so it moves by (150, 150).
    copy->setPosition(copy->position() + fw::Vec3(spacing.x * static_cast<float>(index % cols),
                                                  spacing.y * static_cast<float>(index / cols), 0));
    copy->setActive(true);
    return copy;
}

void UIScreen::fillBox(fw::UiText* name, fw::UiImage* image, fw::UiButton* button, const std::string& text,
                       const std::shared_ptr<const fw::Texture>& picture, bool open,
                       std::function<void()> click) {
    if (name) name->text = text;
    if (image) image->setTexture(picture);
    if (!button) return;
    button->interactable = open;
    // The handler is added, not replaced, so filling the same box twice would run both clicks. A
    // closed box gets one too; `interactable` is what holds it back.
    button->addClickHandler(std::move(click));
}
