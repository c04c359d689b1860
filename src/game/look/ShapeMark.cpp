/*
 * Builds a plate mesh from the colour and diameter fields when awake runs; attach creates the
 * child, fills those fields and calls awake itself.
 */
#include "game/look/ShapeMark.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/MeshRenderer.hpp"

#include <memory>

void ShapeMark::awake() {
    fw::MeshRenderer* renderer = getComponent<fw::MeshRenderer>();
    // An existing renderer is reused, since awake can run twice on one mark.
    if (!renderer) renderer = &gameObject().addComponent<fw::MeshRenderer>();
    ModelKit kit;
    kit.mark(shape(), ModelKit::trainColor(color), {0, 0, 0}, diameter);
    renderer->meshData = std::make_shared<const fw::Mesh>(std::move(kit.mesh));
    renderer->castShadows = false;
}

ShapeMark& ShapeMark::attach(fw::GameObject& parent, int color, fw::Vec3 position, fw::Vec3 degrees,
                             float diameter) {
    auto child = std::make_unique<fw::GameObject>(parent.engine(), "shape_mark");
    child->setLocalPosition(position);
    child->setLocalRotation(fw::quatFromEuler(degrees));
    ShapeMark& mark = child->addComponent<ShapeMark>();
    mark.color = color;
    mark.diameter = diameter;
    // Built again now its fields are set (if it woke when added, it woke with the defaults).
    mark.awake();
    // Only ownership moves; the object stays where it is, so `mark` remains valid.
    parent.addChild(std::move(child));
    return mark;
}
