#pragma once
// A behaviour attached to a game object. The engine calls the overridable callbacks at fixed moments
// of the frame (see Engine.hpp for the order):
//   awake          once, when the object is first active in a live scene (for a loaded scene: after
//                  every object of it exists and every reference between them is set);
//   start          once, at the beginning of the first frame after awake, before its first update;
//   fixedUpdate    every fixed step of game time (none while time scale is 0);
//   update, lateUpdate   every frame; waiting routines are resumed between the two;
//   onGUI          every frame in the GUI pass, by `guiDepth` (higher depth drawn first);
//   onTriggerEnter / onTriggerExit / onCollisionEnter   after the physics step that caused them;
//   onTapReleased  a tap (press and release) over this object's collider;
//   onApplicationPause   when the application is suspended (true) or resumed (false);
//   onDestroy      once, when the object or component is removed, if awake had been called.
// Callbacks run only while the component is enabled and its object active (onDestroy excepted).

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

#include <string>
#include <vector>

namespace fw {

class Engine;
class GameObject;
class Collider;
struct Collision;

class Component : public Lifetime {
public:
    Component() = default;
    Component(const Component&) = default;
    ~Component() override;

    GameObject& gameObject() const { return *object_; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Removes this component at the end of the frame.
    void destroy();
    bool destroyRequested() const { return destroyRequested_; }

    // Starts a waiting routine owned by this component; it runs at once up to its first wait.
    void startRoutine(Routine routine);
    // Stops every routine of this component (also one that is running now: it is dropped at its next
    // wait).
    void stopAllRoutines();
    std::size_t runningRoutines() const;

    int guiDepth() const { return guiDepth_; }
    void setGuiDepth(int depth) { guiDepth_ = depth; }

    // Sibling component of type T on the same object, or nullptr.
    template <class T>
    T* getComponent() const;

    virtual void awake() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onGUI() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*contact*/) {}
    virtual void onTapReleased() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onDestroy() {}

private:
    friend class GameObject;
    friend class Engine;

    void stepRoutines();
    void dropStoppedRoutines();

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyRequested_ = false;
    int guiDepth_ = 0;
    std::vector<Routine> routines_;
    // While its routines are being resumed, a stop cannot free them (one of them is running): the
    // first `stoppedBefore_` of them are dropped once the resuming is over instead.
    bool steppingRoutines_ = false;
    std::size_t stoppedBefore_ = 0;
};

}  // namespace fw

#include "engine/core/GameObject.hpp"

namespace fw {
template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}
}  // namespace fw
