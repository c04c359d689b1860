/*
 * Keeps the object tree: who owns whom, what is shown, when components wake and where objects
 * stand. A parent owns its children and a scene its roots, while parent_ and scene_ point back up
 * without owning. addChild and addComponent link the newcomer first and then wake it if it is
 * active in a live scene. Positions, rotations and scales are stored relative to the parent, and
 * world values are worked out through the chain of parents at every call.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/Engine.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace fw {

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then components: a component's destructor may still look at its children.
    children_.clear();
    components_.clear();
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    // Compared with the state after the change, because the object's own flag is not the whole
    // answer. Showing a child under a hidden parent changes active_ but wakes nothing; it wakes
    // when the parent is shown.
    const bool wasActive = activeInHierarchy();
    active_ = active;
    engine_->noteTreeChange();
    if (!wasActive && activeInHierarchy())
        awakeIfActive();
    else if (wasActive && !active)
        onDeactivated();
}

void GameObject::destroy() {
    if (destroyRequested_) return;
    destroyRequested_ = true;
    engine_->noteTreeChange();
    if (scene_) scene_->queueDestroy(*this);
}

void GameObject::destroy(double seconds) {
    if (seconds <= 0) return destroy();
    // The object is not marked as destroyed yet, so it goes on being called until the delay has
    // run out.
    if (scene_) scene_->queueDestroy(*this, seconds);
}

bool GameObject::destroyRequested() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o->destroyRequested_) return true;
    return false;
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    // Refuses to hang an object under itself or its own descendant, which would make a loop that
    // the walks up parent_ never leave.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
    // The world placement must be read while the old parent is still linked, since it is computed
    // through parent_.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();
    const bool wasActive = activeInHierarchy();

    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
        // From here until it is handed on, self is the object's only owner; returning in between
        // would delete it.
        self = std::move(*it);
        siblings.erase(it);
    } else if (scene_) {
        self = scene_->takeRoot(*this);
    }
    if (!self) return;  // not owned by a scene or parent yet: `addChild` places objects being built

    parent_ = parent;
    if (parent)
        parent->addChild(std::move(self));
    else
        scene_->addRoot(std::move(self));

    if (keepWorld) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        const Vec3 parentScale = parent ? parent->lossyScale() : Vec3(1);
        // Divides the new parent's scale out again: a world scale of 2 under a parent of scale 4
        // gives a local scale of 0.5.
        localScale_ = worldScale / parentScale;
    }
    if (!wasActive && activeInHierarchy()) awakeIfActive();
    if (wasActive && !activeInHierarchy()) onDeactivated();
}

GameObject& GameObject::addChild(std::unique_ptr<GameObject> child) {
    GameObject& added = *child;
    added.parent_ = this;
    children_.push_back(std::move(child));
    engine_->noteTreeChange();
    // The scene must be set before waking, because awakeIfActive returns at once for an object
    // without a live scene.
    added.attachToScene(scene_);
    added.awakeIfActive();
    return added;
}

GameObject* GameObject::findChild(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& child : children_) {
        if (child->name_ != first) continue;
        if (slash == std::string_view::npos) return child.get();
        // Siblings may share a name, so a dead end does not stop the search: for "A/B" with two
        // children named A, the second is tried when the first has no B.
        if (GameObject* found = child->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

std::size_t GameObject::siblingIndex() const {
    // With neither parent nor scene the object's own children stand in for the list; it is not
    // among them, so the result is 0.
    const auto& siblings = parent_ ? parent_->children_ : scene_ ? scene_->roots() : children_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

Component& GameObject::addComponent(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.object_ = this;
    components_.push_back(std::move(component));
    engine_->noteTreeChange();
    if (scene_ && scene_->live() && activeInHierarchy()) {
        // Set before the call, so that an awake which leads back into awakeIfActive does not wake
        // this component twice.
        added.awoken_ = true;
        added.awake();
    }
    return added;
}

void GameObject::attachToScene(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->attachToScene(scene);
}

void GameObject::awakeIfActive() {
    if (!scene_ || !scene_->live() || !activeInHierarchy()) return;
    // By index: an awake may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.awoken_) continue;
        c.awoken_ = true;
        engine_->noteTreeChange();
        c.awake();
    }
    std::vector<Ref<GameObject>> children;  // an awake may re-parent its object or add siblings
    for (const auto& child : children_) children.emplace_back(child.get());
    for (const Ref<GameObject>& child : children)
        if (GameObject* c = child.get(); c && c->parent_ == this && c->active_) c->awakeIfActive();
}

void GameObject::onDeactivated() {
    // Hidden objects' routines stop, as they would on destruction.
    for (auto& c : components_) c->stopAllRoutines();
    for (auto& child : children_) child->onDeactivated();
}

// --- transform ---

Mat4 GameObject::localToWorld() const {
    // Read from right to left: scale, then rotate, then move. With scale 2, no rotation and
    // position (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

Mat4 GameObject::worldToLocal() const {
    return glm::inverse(localToWorld());
}

Vec3 GameObject::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void GameObject::setPosition(Vec3 position) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(position) : position;
}

Quat GameObject::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void GameObject::setRotation(Quat rotation) {
    // Undoes the parent's rotation, so that rotation() multiplies back to the wanted value: about
    // one axis, a parent at 90 degrees and a target of 120 leave 30.
    localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation;
}

Vec3 GameObject::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vec3 GameObject::transformPoint(Vec3 local) const {
    return Vec3(localToWorld() * Vec4(local, 1));
}

Vec3 GameObject::inverseTransformPoint(Vec3 world) const {
    return Vec3(worldToLocal() * Vec4(world, 1));
}

void GameObject::lookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 direction = target - position();
    // A target at the object's own position gives no direction, and normalizing a zero vector
    // would put NaN into the rotation.
    if (glm::length(direction) < 1e-6f) return;
    setRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

}  // namespace fw
