#pragma once
// The keyboard and game-pad focus over the retained widgets: one per scene. The arrow keys move it
// to the nearest interactable selectable in that direction (Tab to the next one in scene order), and
// Return or Space acts on the focused one (a button clicks, a drop-down list opens or closes; while a
// list is open, up and down choose among its options). It starts on `firstSelected`.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

#include <vector>

namespace fw {

class GameObject;
class UiSelectable;

class UiFocus : public Component {
public:
    Ref<GameObject> firstSelected;

    GameObject* selected() const { return selected_.get(); }
    // Moves the focus to `object` (none: nobody has it).
    void select(GameObject* object) { selected_ = object; }
    // While `scope` is set and shown (a panel over the screen), only the selectables inside it take
    // the focus and the keys: the focus moves to the first of them, and Return never reaches what
    // lies behind. Set none to give the whole screen back.
    void confine(GameObject* scope) { scope_ = scope; }
    GameObject* scope() const { return scope_.get(); }

    void start() override;
    void update() override;

private:
    UiSelectable* current() const;
    void move(Vec2 direction);
    void next();

    std::vector<UiSelectable*> candidates() const;

    Ref<GameObject> selected_;
    Ref<GameObject> scope_;
};

}  // namespace fw
