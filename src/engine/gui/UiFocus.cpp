/*
 * Keeps one selectable as the keyboard focus and turns key presses into moves of it, steps through
 * an open list, or an activation. The focus is read through current, which gives null when the
 * selected object is inactive, not interactable or outside an active scope, so selected_ itself
 * may hold a choice that no longer counts. update first puts the focus inside the scope, then
 * handles movement, then the confirm keys.
 */
#include "engine/gui/UiFocus.hpp"

#include "engine/core/Engine.hpp"
#include "engine/gui/UiDropdown.hpp"
#include "engine/gui/UiSelectable.hpp"

#include <limits>

namespace fw {

std::vector<UiSelectable*> UiFocus::candidates() const {
    std::vector<UiSelectable*> found = engine().findObjectsOfType<UiSelectable>();
    GameObject* scope = scope_.get();
    // An inactive scope counts as none; otherwise hiding its panel would leave no candidates.
    if (scope && !scope->activeInHierarchy()) scope = nullptr;
    std::erase_if(found, [&](UiSelectable* s) {
        return !s->interactable || !s->isActiveAndEnabled() ||
               (scope && &s->gameObject() != scope && !s->gameObject().isChildOf(*scope));
    });
    return found;
}

void UiFocus::start() {
    if (!selected_) selected_ = firstSelected;
}

UiSelectable* UiFocus::current() const {
    GameObject* object = selected_.get();
    if (!object || !object->activeInHierarchy()) return nullptr;
    if (GameObject* scope = scope_.get();
        scope && scope->activeInHierarchy() && object != scope && !object->isChildOf(*scope))
        return nullptr;
    UiSelectable* s = object->getComponent<UiSelectable>();
    return s && s->interactable && s->isActiveAndEnabled() ? s : nullptr;
}

void UiFocus::move(Vec2 direction) {
    const std::vector<UiSelectable*> all = candidates();
    UiSelectable* from = current();
    if (!from) {
        // With nothing focused the direction is ignored and the first candidate taken.
        if (!all.empty()) selected_ = &all.front()->gameObject();
        return;
    }
    // The nearest one within 60 degrees of the direction, nearness weighed against straying sideways.
    const Vec2 origin = from->screenRect().center();
    UiSelectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (UiSelectable* s : all) {
        if (s == from) continue;
        const Vec2 offset = s->screenRect().center() - origin;
        const float along = glm::dot(offset, direction);
        const float length = glm::length(offset);
        if (length <= 0 || along < 0.5f * length) continue;
        // Going right, an offset of (100, 20) scores 100 + 2 * 20 = 140 and loses to (130, 0) with
        // 130. The weights hold for a direction of unit length.
        const float score = along + 2 * std::abs(offset.x * direction.y - offset.y * direction.x);
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best) selected_ = &best->gameObject();
}

void UiFocus::next() {
    const std::vector<UiSelectable*> all = candidates();
    if (all.empty()) return;
    UiSelectable* from = current();
    std::size_t at = 0;
    // Without a focus nothing matches and the first candidate is taken; from the last one, at
    // equals the size and the modulo wraps it to 0.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == from) at = i + 1;
    selected_ = &all[at % all.size()]->gameObject();
}

void UiFocus::update() {
    const Input& input = engine().input();
    // Inside a confining panel the focus starts on its first selectable.
    if (GameObject* scope = scope_.get(); scope && scope->activeInHierarchy() && !current()) {
        const std::vector<UiSelectable*> inside = candidates();
        selected_ = inside.empty() ? nullptr : &inside.front()->gameObject();
    }
    UiSelectable* focused = current();
    if (auto* list = dynamic_cast<UiDropdown*>(focused); list && list->isOpen()) {
        if (input.keyDown("up")) list->setValue(list->value - 1);
        if (input.keyDown("down")) list->setValue(list->value + 1);
    } else {
        if (input.keyDown("up")) move({0, -1});
        if (input.keyDown("down")) move({0, 1});
        if (input.keyDown("left")) move({-1, 0});
        if (input.keyDown("right")) move({1, 0});
        if (input.keyDown("tab")) next();
    }
    // The focus is asked for again because a move above may have changed it. On an open list,
    // activate closes it and keeps the option the arrows chose.
    if (input.keyDown("return") || input.keyDown("space"))
        if (UiSelectable* s = current()) s->activate();
}

}  // namespace fw
