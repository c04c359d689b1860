/*
 * Picks the era for a model and hands finished meshes to renderers, with showOn finding the child
 * and show doing the work.
 */
#include "game/look/ModelLook.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/MeshRenderer.hpp"

#include <memory>
#include <utility>

Era ModelLook::style() {
    // Set first because fromName leaves it alone when the name is unknown.
    Era chosen = EraStyle::ofScene(engine());
    if (!era.empty() && !EraStyle::fromName(era, chosen))
        engine().log().warning("unknown era '" + era + "' on " + gameObject().name());
    return chosen;
}

fw::MeshRenderer& ModelLook::show(fw::GameObject& object, fw::Mesh mesh) {
    fw::MeshRenderer* renderer = object.getComponent<fw::MeshRenderer>();
    if (!renderer) renderer = &object.addComponent<fw::MeshRenderer>();
    // Replaces the pointer, so a mesh shared with another holder is not altered.
    renderer->meshData = std::make_shared<const fw::Mesh>(std::move(mesh));
    return *renderer;
}

void ModelLook::showOn(const std::string& path, fw::Mesh mesh) {
    if (fw::GameObject* child = gameObject().findChild(path))
        show(*child, std::move(mesh));
    else
        engine().log().warning("no child '" + path + "' for the model of " + gameObject().name());
}
