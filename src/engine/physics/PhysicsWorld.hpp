#pragma once
// The physics world: rigid bodies, colliders, trigger volumes and ray casts, on Bullet. One per
// engine; the program creates it before any scene loads and plugs it in:
//
//     fw::PhysicsWorld physics(engine);
//     engine.setPhysics(&physics);                  // colliders and bodies join it as they wake
//     engine.addFixedStepHook(physics.stepHook());  // one physics step per fixed step
//     physics.installPicker();                      // taps go to the collider under the pointer
//
// Units are the game's world units (a grid cell is 5) and seconds of game time; gravity is 9.81 units
// per second squared downwards. Each step is exactly one fixed step (0.02 s), with no sub-steps,
// no interpolation and no sleeping bodies, so the same scene and input always give the same result.
//
// Who meets whom. Two colliders interact only when at least one of them has an attached body
// (kinematic ones count) and they are not attached to the same body: two static colliders never
// meet, and a body never meets its own colliders (a train and its bogies).
//   - Triggers: when either collider is a trigger, both are told `onTriggerEnter(other)` once when
//     they start to overlap and `onTriggerExit(other)` once when the overlap ends or when either
//     leaves the world (hidden, disabled, destroyed). This is the rule trigger volumes are built on
//     (a station has no body; the trains that enter it do).
//   - Contacts: two solid colliders tell each other `onCollisionEnter` once when they start to
//     touch, and again only after they have come apart. Kinematic bodies report contacts too, with
//     each other and with static colliders: the trains are kinematic while their controllers move
//     them, and running into each other is what derails them.
//   Shapes closer than 0.01 units count as touching.
// Who is told. Every enabled component of the collider's object, then, when the collider's attached
// body is on another object, every enabled component of that object (a train's body hears what its
// bogies hit). Components of hidden or destroyed objects are not told, nor is a collider that is
// being destroyed.
// When. After the step: first every trigger exit, then every trigger enter, then every contact; each
// list in the order the colliders joined the world (the pair of the earliest first), and within a
// pair the earlier collider is told first. One exception: a collider destroyed after the frame's
// last physics step still exists only until the end of that frame, so the triggers it was in hear
// their exit then, as it is removed. Objects removed by a scene load or `Engine::clear` tell no one.
//
// Colliders and bodies join the world of `Engine::physics()` in their awake and leave in their
// onDestroy; in between the world looks at them on every step (shown or hidden, enabled, moved,
// resized, made kinematic) and never keeps a pointer to them that could outlive them.

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/render/Camera.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class btCollisionObject;

namespace fw {

class Collider;
class Engine;
class GameObject;
class Rigidbody;

// Whether a ray cast stops at trigger volumes.
enum class TriggerHits { Ignore, Include };

class PhysicsWorld : public Lifetime {
public:
    // The world must not outlive `engine`.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const { return gravity_; }  // units per second squared
    void setGravity(Vec3 gravity) { gravity_ = gravity; }

    // One physics step of the engine's fixed step, then the trigger and contact callbacks.
    void step();
    // `step` for Engine::addFixedStepHook; it does nothing once this world is gone.
    std::function<void()> stepHook();

    // The nearest collider along a ray within `maxDistance` units. The world first catches up with
    // objects created, moved or hidden since the last step.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance,
                                      TriggerHits triggers = TriggerHits::Ignore);
    // The object whose collider (trigger volumes included) is under a screen point (pixels from the
    // top left), seen through the main camera: the first enabled camera tagged "MainCamera", else
    // the first enabled camera. nullptr when there is none or nothing is hit.
    GameObject* pick(Vec2 screen);
    // The camera taps are cast through: the first enabled one tagged "MainCamera", else the first
    // enabled camera; nullptr when there is none.
    Camera* tapCamera() const;
    // Makes `pick` the engine's picker, so that taps reach `onTapReleased`.
    void installPicker();

    // Whether a collider took part in the last step (or ray cast).
    bool contains(const Collider& collider) const;

    // --- called by colliders and bodies as they wake and go ---
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);

private:
    struct Bullet;
    struct BodyEntry;
    struct ColliderEntry;
    struct Placement;
    struct Event;
    struct Touch;
    class PairFilter;
    class NearestHit;
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;  // collider ids, lower first

    void sync();
    void prune();
    void place(ColliderEntry& entry, Placement want);
    void placePoses();
    void writeBack();
    void detach(BodyEntry& body);
    void build(BodyEntry& body);
    void addAlone(ColliderEntry& entry);
    void removeAlone(ColliderEntry& entry);
    void takeOut(ColliderEntry& entry);
    void forget(ColliderEntry& entry, bool tellPartners, std::vector<Event>& events);
    void erase(std::map<std::uint64_t, std::unique_ptr<ColliderEntry>>::iterator entry, bool tellPartners);
    std::map<PairKey, Touch> touching() const;
    void deliver(const std::vector<Event>& events);
    BodyEntry* findBody(const Rigidbody& body) const;
    ColliderEntry* colliderAt(const btCollisionObject* object, int child) const;
    static std::uint64_t bodyIdOf(const btCollisionObject* object);

    Engine& engine_;
    Vec3 gravity_{0, -9.81f, 0};
    std::unique_ptr<Bullet> bullet_;
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, std::unique_ptr<BodyEntry>> bodies_;
    std::map<std::uint64_t, std::unique_ptr<ColliderEntry>> colliders_;
    std::set<PairKey> triggerPairs_;  // overlapping now
    std::set<PairKey> contactPairs_;  // touching now
};

}  // namespace fw
