/*
 * Owns the root objects of a scene and searches their trees. addRoot and takeRoot pass ownership
 * in and out and tell the engine of the change. forEachObject and findPath start at the roots, in
 * order.
 */
#include "engine/core/Scene.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

#include <algorithm>

namespace fw {

Scene::~Scene() = default;

GameObject& Scene::addRoot(std::unique_ptr<GameObject> object) {
    // Taken before the move leaves object null.
    GameObject& added = *object;
    roots_.push_back(std::move(object));
    added.engine().noteTreeChange();
    added.parent_ = nullptr;
    added.attachToScene(this);
    added.awakeIfActive();
    return added;
}

std::unique_ptr<GameObject> Scene::takeRoot(GameObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
    if (it == roots_.end()) return nullptr;
    // Moved out before the erase, which would otherwise destroy the object.
    std::unique_ptr<GameObject> taken = std::move(*it);
    roots_.erase(it);
    object.engine().noteTreeChange();
    return taken;
}

namespace {
bool visitTree(GameObject& object, bool includeInactive, const std::function<bool(GameObject&)>& visit) {
    // An inactive object hides its whole subtree; true lets the walk go on to its siblings.
    if (!includeInactive && !object.activeSelf()) return true;
    if (!visit(object)) return false;
    // By index: a visit may add children.
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (!visitTree(object.child(i), includeInactive, visit)) return false;
    return true;
}
}  // namespace

void Scene::forEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit) const {
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (!visitTree(*roots_[i], includeInactive, visit)) return;
}

GameObject* Scene::findPath(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // Root names may repeat: for "Track/switch-1", a first Track without that child is passed over
    // and the next Track is tried.
    for (const auto& root : roots_) {
        if (root->name() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        if (GameObject* found = root->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace fw
