#pragma once
// A screen of the screen-based menu: shown, it is activated, the focus goes to its first control and
// its animation's "In" plays `delayTimeParent` seconds (game time) later; hidden, "Out" plays at
// once and the screen is deactivated `delayTimeParent` seconds later. A show cancels a hide still
// waiting, and the other way round, so a screen hidden and shown again at once stays shown.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Animation.hpp"

#include <functional>
#include <memory>
#include <string>

namespace fw {
class Texture;
class UiButton;
class UiImage;
class UiText;
}  // namespace fw

class UIScreen : public fw::Component {
public:
    fw::Ref<fw::GameObject> firstSelectedParent;
    fw::Ref<fw::Animation> animScreenParent;
    float delayTimeParent = 0.5f;  // seconds of game time

    fw::GameObject* FirstSelectedParent() const { return firstSelectedParent.get(); }
    void FirstSelectedParent(fw::GameObject* o) { firstSelectedParent = o; }
    fw::Animation* AnimScreenParent() const { return animScreenParent.get(); }
    void AnimScreenParent(fw::Animation* a) { animScreenParent = a; }
    float DelayTimeParent() const { return delayTimeParent; }
    void DelayTimeParent(float d) { delayTimeParent = d; }

    virtual void Show();
    virtual void Hide();
    void AnimationShow(fw::GameObject* firstSelected, float delayTime);
    void AnimationHide(float delayTime);
    // Stars earned in every world (the argument is not needed for the sum).
    static int CountTotalEarnedStars(int currentWorld);

    // A picture from the engine's store (null without one).
    std::shared_ptr<const fw::Texture> picture(const std::string& name) const;
    // A box of a list: a shown copy of `templatePath` under `parent`, at place `index` of a grid of
    // `columns` columns `spacing` pixels apart; null (logged by the engine) when it cannot be made.
    fw::GameObject* makeBox(const std::string& templatePath, fw::GameObject* parent, std::size_t index,
                            int columns, fw::Vec2 spacing);
    // Fills a box: its name, the open or the closed picture, a button that reacts only when open.
    static void fillBox(fw::UiText* name, fw::UiImage* image, fw::UiButton* button, const std::string& text,
                        const std::shared_ptr<const fw::Texture>& picture, bool open,
                        std::function<void()> click);

    // The animation trigger fired last ("In", "Out"; "" before any).
    const std::string& lastTrigger() const { return lastTrigger_; }

private:
    fw::Routine DelayAnimationShow(float delayTime);
    fw::Routine DelayAnimationHide(float delayTime);
    void fire(const std::string& trigger);
    std::string lastTrigger_;
};
