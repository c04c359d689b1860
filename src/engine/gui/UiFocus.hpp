#pragma once
// The keyboard and game-pad focus over the retained widgets: one per scene. The arrow keys move it
// to the nearest interactable selectable in that direction (Tab to the next one in scene order), and
// Return or Space acts on the focused one (a button clicks, a drop-down list opens or closes; while a
// list is open, up and down choose among its options). It starts on `firstSelected`.

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace fw {

class GameObject;
class UiSelectable;

class UiFocus : public Component {
public:
    Ref<GameObject> firstSelected;

    GameObject* selected() const { return selected_.get(); }
    // Moves the focus to `object` (none: nobody has it).
    void select(GameObject* object) { selected_ = object; }

    void start() override;
    void update() override;

private:
    UiSelectable* current() const;
    void move(Vec2 direction);
    void next();

    Ref<GameObject> selected_;
};

}  // namespace fw
