#pragma once
// A node of the scene tree: a name, a tag, an active flag, a transform relative to its parent, its
// components and its children (which it owns). Game objects are created by scene loading, by
// `Engine::createObject` and `Engine::instantiate`, and removed at the end of the frame in which
// `destroy` was called; a Ref to one reads as absent from then on.

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class Component;
class Engine;
class Scene;

class GameObject : public Lifetime {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return *engine_; }
    // The scene this object belongs to (the persistent scene for objects that survive loads);
    // nullptr while it is being built.
    Scene* scene() const { return scene_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    // "Parent/Child/Name" from the scene root.
    std::string path() const;

    // --- active flag: hiding an object hides its descendants ---
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // Removes this object and its descendants at the end of the frame.
    void destroy();
    // Removes it once `seconds` of game time have passed.
    void destroy(double seconds);
    bool destroyRequested() const;

    // --- hierarchy ---
    GameObject* parent() const { return parent_; }
    GameObject& root();
    // Makes this a child of `parent` (nullptr: a root of its scene), last among its siblings. With
    // `keepWorld`, the world position, rotation and scale stay as they were.
    void setParent(GameObject* parent, bool keepWorld = true);
    // Takes ownership of a new object as this object's last child (local transform kept as is).
    GameObject& addChild(std::unique_ptr<GameObject> child);
    std::size_t childCount() const { return children_.size(); }
    GameObject& child(std::size_t index) const { return *children_[index]; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Child by name, or descendant by path ("coin-anim/coin"); inactive ones included.
    GameObject* findChild(std::string_view path) const;
    bool isChildOf(const GameObject& ancestor) const;
    std::size_t siblingIndex() const;

    // --- components ---
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    Component& addComponent(std::unique_ptr<Component> component);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // Depth first through this object and its descendants; `includeInactive` also looks inside
    // hidden objects.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // This object, then its ancestors.
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // --- transform ---
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 position) { localPosition_ = position; }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat rotation) { localRotation_ = rotation; }
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) { localRotation_ = quatFromEuler(degrees); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 scale) { localScale_ = scale; }

    Vec3 position() const;
    void setPosition(Vec3 position);
    Quat rotation() const;
    void setRotation(Quat rotation);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }
    // The world rotation about the vertical axis, degrees in [0, 360).
    float heading() const { return eulerAngles().y; }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }
    void translate(Vec3 worldOffset) { setPosition(position() + worldOffset); }
    // Turns by Euler angles about the object's own axes.
    void rotate(Vec3 degrees) { localRotation_ = localRotation_ * quatFromEuler(degrees); }
    // Turns forward towards `target`, up as close to `worldUp` as it can.
    void lookAt(Vec3 target, Vec3 worldUp = Vec3(0, 1, 0));

private:
    friend class Engine;
    friend class Scene;

    // Visits components depth first until `visit` returns false; false if it was stopped.
    template <class Visit>
    bool visitComponents(bool includeInactive, Visit&& visit) const;
    void attachToScene(Scene* scene);
    void awakeIfActive();  // awakes components not yet awoken, here and below, if live and active
    void onDeactivated();

    Engine* engine_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool destroyRequested_ = false;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace fw

#include "engine/core/Component.hpp"

namespace fw {

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    return found;
}

template <class Visit>
bool GameObject::visitComponents(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !active_) return true;
    for (const auto& c : components_)
        if (!visit(*c)) return false;
    for (const auto& child : children_)
        if (!child->visitComponents(includeInactive, visit)) return false;
    return true;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    T* found = nullptr;
    visitComponents(includeInactive, [&](Component& c) {
        found = dynamic_cast<T*>(&c);
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy()) return found;
    visitComponents(includeInactive, [&](Component& c) {
        if (auto* t = dynamic_cast<T*>(&c)) found.push_back(t);
        return true;
    });
    return found;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent())
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace fw
