/*
 * Keeps a Bullet simulation matched to the scene's colliders and bodies and turns its results into
 * poses, velocities and callbacks. A step runs sync, one Bullet step and writeBack, then compares
 * the pairs found by touching with the previous step's and hands the differences to deliver;
 * raycast runs sync too. Entries own the Bullet objects, and Bullet's user pointers lead back to
 * the entries, so an object leaves the Bullet world before its entry goes. Ids only grow, so
 * walking the maps follows the order of joining, which fixes the order of building and of events.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include "engine/core/Engine.hpp"
#include "engine/physics/BulletShape.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Rigidbody.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <exception>
#include <string>

namespace fw {

namespace {

constexpr float kContactOffset = 0.01f;  // units: shapes this close count as touching
// Bullet reads a mass of 0 as a body that cannot move, so a non-kinematic body with a mass of 0 or
// less is built with this instead.
constexpr float kMinimumMass = 1e-7f;
constexpr float kAngularDamping = 0.05f;
constexpr int kAloneCollider = 1;  // btCollisionObject user index: what its user pointer points at
constexpr int kBody = 2;

btVector3 toBullet(Vec3 v) {
    return {v.x, v.y, v.z};
}
// Bullet's constructor takes w last and Quat's takes it first, which is why this and toQuat list
// the parts in different orders.
btQuaternion toBullet(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Vec3 toVec3(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
Quat toQuat(const btQuaternion& q) {
    return {float(q.w()), float(q.x()), float(q.y()), float(q.z())};
}

// The offset turns with the object but is not scaled here. An object at (10, 0, 0) turned 90
// degrees about y, with an offset of (0, 0, 2), gives a pose at (12, 0, 0).
btTransform poseOf(const GameObject& object, Vec3 offset = Vec3(0)) {
    const Quat rotation = object.rotation();
    return btTransform(toBullet(rotation), toBullet(object.position() + rotation * offset));
}

// Still in the simulation: shown, and not on its way out.
bool present(const Component& component) {
    const GameObject& object = component.gameObject();
    return !component.destroyRequested() && !object.destroyRequested() && object.activeInHierarchy();
}

}  // namespace

// --- what the world keeps ---

// Decides which pairs Bullet looks at: the meeting rule at the top of the header.
class PhysicsWorld::PairFilter : public btOverlapFilterCallback {
public:
    // Id 0 means no body. Two static colliders (0, 0) are refused, body 3 against a static one (3,
    // 0) is let through, and body 3 against a trigger that moves with it (3, 3) is refused. Bullet
    // remembers accepted pairs, so a collider whose attached body changes has to be removed and
    // added again; place does that because attachedBody is part of Placement.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const std::uint64_t bodyA = bodyIdOf(static_cast<const btCollisionObject*>(a->m_clientObject));
        const std::uint64_t bodyB = bodyIdOf(static_cast<const btCollisionObject*>(b->m_clientObject));
        return (bodyA != 0 || bodyB != 0) && bodyA != bodyB;
    }
};

// Members are built from top to bottom and destroyed in reverse, so the world has to come after
// the four parts whose addresses it keeps.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
};

// Where a collider is in the simulation, and what its Bullet shape was built from.
struct PhysicsWorld::Placement {
    enum class Place { Out, Alone, InBody };
    Place place = Place::Out;
    BodyEntry* body = nullptr;       // InBody: the body whose shape it is part of
    std::uint64_t attachedBody = 0;  // id of the body it moves with; 0: static
    ColliderShape shape;
    Vec3 scale{1, 1, 1};
    bool trigger = false;
    bool convexOnly = false;

    // sync places a collider again when this comparison fails. It covers every member, so a new
    // member counts as a reason to rebuild without further code.
    friend bool operator==(const Placement&, const Placement&) = default;
};

// Bullet holds the address of an entry as a user pointer, and bodies hold it in their members;
// owning it through a unique_ptr keeps that address fixed. The object is declared after the shape
// it points to, so it is destroyed first.
struct PhysicsWorld::ColliderEntry {
    std::uint64_t id;
    Ref<Collider> collider;
    Placement placement;
    std::unique_ptr<BulletShape> shape;
    std::unique_ptr<btCollisionObject> object;  // when Alone: a static collider, a trigger, or one
                                                // that follows its object for a body elsewhere
};

struct PhysicsWorld::BodyEntry {
    std::uint64_t id;
    Ref<Rigidbody> body;
    bool wanted = false;  // should be in the simulation this step
    bool inWorld = false;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<ColliderEntry*> members;  // member i is child i of the compound
    // The component's own mass, not the raised one Bullet was given. With the raised value stored,
    // a mass of 0 would differ from it on every sync and the body would be rebuilt each time.
    float builtMass = 0;
    bool builtKinematic = false;
    // The object's pose as the simulation last left it: a different one was set by code.
    Vec3 placedPosition{0, 0, 0};
    Quat placedRotation{1, 0, 0, 0};
};

struct PhysicsWorld::Event {
    // deliver uses these values as indices into its names array, so both lists must keep the same
    // order.
    enum class Kind { TriggerExit, TriggerEnter, CollisionEnter };
    Kind kind;
    Ref<Collider> self;   // who is told
    Ref<Collider> other;  // about whom
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
};

// Two colliders touching after a step.
struct PhysicsWorld::Touch {
    bool trigger = false;
    Vec3 point{0, 0, 0};
    Vec3 normalTowardsFirst{0, 0, 0};  // towards the collider with the lower id
};

// The nearest hit of a ray, and which child of a body's shape it was.
class PhysicsWorld::NearestHit : public btCollisionWorld::RayResultCallback {
public:
    explicit NearestHit(TriggerHits triggers) : triggers_(triggers) {}

    // Triggers are recognised by the flag that addAlone sets on them; with Ignore, the ray passes
    // through to whatever is behind.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return triggers_ == TriggerHits::Include ||
               !(object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }

    // Storing the fraction shortens the ray, so Bullet offers only nearer hits from then on and
    // the last one stored is the nearest. For a compound shape Bullet puts the child's number in
    // m_triangleIndex, which colliderAt needs; for a lone collider the number may mean a triangle
    // and colliderAt does not look at it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }

    int child = -1;
    btVector3 normal{0, 0, 0};

private:
    TriggerHits triggers_;
};

// --- the world ---

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), bullet_(std::make_unique<Bullet>()) {
    static_assert(sizeof(btScalar) == sizeof(float), "the engine is single precision throughout");
    bullet_->world.getPairCache()->setOverlapFilterCallback(&bullet_->filter);
    // Polyhedral shapes (boxes, hulls) meet triangles face to face (see BulletShape).
    bullet_->world.getDispatchInfo().m_enableSatConvex = true;
    bullet_->world.setGravity(btVector3(0, 0, 0));  // each body gets its own, or none
}

// Components may outlive the world, so their ids go back to 0 and they count as unregistered.
// Bodies are detached first because their compounds point to shapes owned by the collider entries.
PhysicsWorld::~PhysicsWorld() {
    for (auto& [id, body] : bodies_) {
        detach(*body);
        if (Rigidbody* rb = body->body.get()) rb->id_.value = 0;
    }
    for (auto& [id, entry] : colliders_) {
        removeAlone(*entry);
        if (Collider* collider = entry->collider.get()) collider->id_.value = 0;
    }
    if (engine_.physics() == this) engine_.setPhysics(nullptr);
}

std::function<void()> PhysicsWorld::stepHook() {
    return [world = Ref<PhysicsWorld>(this)] {
        if (PhysicsWorld* w = world.get()) w->step();
    };
}

void PhysicsWorld::installPicker() {
    engine_.setPicker([world = Ref<PhysicsWorld>(this)](Vec2 screen) -> GameObject* {
        PhysicsWorld* w = world.get();
        return w ? w->pick(screen) : nullptr;
    });
}

bool PhysicsWorld::contains(const Collider& collider) const {
    auto it = colliders_.find(collider.id_.value);
    return it != colliders_.end() && it->second->collider == &collider &&
           it->second->placement.place != Placement::Place::Out;
}

// --- joining and leaving ---

void PhysicsWorld::addCollider(Collider& collider) {
    // An id is only unique within one world, so the entry found must also hold this very collider.
    // Id 0 finds nothing, since nextId_ starts at 1.
    auto known = colliders_.find(collider.id_.value);
    if (known != colliders_.end() && known->second->collider == &collider) return;
    const std::uint64_t id = nextId_++;
    collider.id_.value = id;
    colliders_.emplace(
        id, std::make_unique<ColliderEntry>(ColliderEntry{id, Ref<Collider>(collider), {}, {}, {}}));
}

void PhysicsWorld::removeCollider(Collider& collider) {
    auto it = colliders_.find(collider.id_.value);
    if (it == colliders_.end() || it->second->collider != &collider) return;
    collider.id_.value = 0;
    // Destroyed on purpose: its partners hear that it left. Gone with its scene: nobody is told.
    erase(it, collider.destroyRequested() || collider.gameObject().destroyRequested());
}

void PhysicsWorld::addBody(Rigidbody& body) {
    if (findBody(body)) return;
    const std::uint64_t id = nextId_++;
    body.id_.value = id;
    auto entry = std::make_unique<BodyEntry>();
    entry->id = id;
    entry->body = Ref<Rigidbody>(body);
    bodies_.emplace(id, std::move(entry));
}

// Every collider built into the body is taken out as well, or its placement would keep a pointer
// to the erased entry. Being Out, such a collider differs from what the next sync wants and is
// placed afresh, for instance as a static one.
void PhysicsWorld::removeBody(Rigidbody& body) {
    auto it = bodies_.find(body.id_.value);
    if (it == bodies_.end() || it->second->body != &body) return;
    body.id_.value = 0;
    detach(*it->second);
    for (auto& [id, entry] : colliders_)
        if (entry->placement.body == it->second.get()) takeOut(*entry);
    bodies_.erase(it);
}

void PhysicsWorld::erase(std::map<std::uint64_t, std::unique_ptr<ColliderEntry>>::iterator it,
                         bool tellPartners) {
    // The order matters: events are gathered while the pairs still exist, the body that uses the
    // shape is detached before the shape is freed, and callbacks run last, when no iterator or
    // entry is in use any more and they may change the maps freely.
    ColliderEntry& entry = *it->second;
    std::vector<Event> events;
    forget(entry, tellPartners, events);
    if (entry.placement.place == Placement::Place::InBody) detach(*entry.placement.body);
    removeAlone(entry);
    colliders_.erase(it);
    deliver(events);
}

// Only the partner gets an exit event, since deliver skips a collider that is being destroyed.
// Removing the pairs in every case is what lets step look up both ids of a stored pair without
// checking.
void PhysicsWorld::forget(ColliderEntry& entry, bool tellPartners, std::vector<Event>& events) {
    const auto involves = [&](const PairKey& key) { return key.first == entry.id || key.second == entry.id; };
    for (const PairKey& key : triggerPairs_) {
        if (!tellPartners || !involves(key)) continue;
        auto partner = colliders_.find(key.first == entry.id ? key.second : key.first);
        if (partner != colliders_.end())
            events.push_back({Event::Kind::TriggerExit, partner->second->collider, entry.collider});
    }
    std::erase_if(triggerPairs_, involves);
    std::erase_if(contactPairs_, involves);
}

// --- keeping Bullet in step with the scene ---

void PhysicsWorld::prune() {
    // Components that went without telling the world (none should): dropped without callbacks.
    for (auto it = colliders_.begin(); it != colliders_.end();) {
        // Taken before erase, which invalidates only the iterator of the removed entry. No
        // callbacks run with tellPartners false, so nothing else can change the map meanwhile.
        auto next = std::next(it);
        if (!it->second->collider) erase(it, false);
        it = next;
    }
    for (auto it = bodies_.begin(); it != bodies_.end();) {
        if (it->second->body) {
            ++it;
            continue;
        }
        detach(*it->second);
        for (auto& [id, entry] : colliders_)
            if (entry->placement.body == it->second.get()) takeOut(*entry);
        it = bodies_.erase(it);
    }
}

// The passes depend on each other: bodies settle whether they are wanted, colliders then choose
// their place by that and detach each body whose make-up changes, and only then are the missing
// bodies built from the finished shapes. Resizing a collider inside a body thus detaches the body,
// replaces the shape and builds the body again in one call.
void PhysicsWorld::sync() {
    prune();

    for (auto& [id, body] : bodies_) {
        const Rigidbody& rb = *body->body;
        body->wanted = present(rb);
        if (body->inWorld &&
            (!body->wanted || rb.mass != body->builtMass || rb.isKinematic != body->builtKinematic))
            detach(*body);
    }

    for (auto& [id, entry] : colliders_) {
        const Collider& collider = *entry->collider;
        Placement want;
        if (collider.enabled() && present(collider)) {
            const Rigidbody* rb = collider.attachedRigidbody();
            BodyEntry* body = rb ? findBody(*rb) : nullptr;
            // A collider whose body is hidden or going away is treated as static, not as part of
            // something absent from the simulation.
            if (body && !body->wanted) body = nullptr;
            // Only solid colliders on the body's own object become part of its shape. With body 7,
            // such a collider is InBody; a trigger on the same object, or a collider on a child
            // object, is Alone with attachedBody 7 and is moved to its object's pose by
            // placePoses.
            const bool inBody = body && &rb->gameObject() == &collider.gameObject() && !collider.isTrigger;
            want.place = inBody ? Placement::Place::InBody : Placement::Place::Alone;
            want.body = inBody ? body : nullptr;
            want.attachedBody = body ? body->id : 0;
            want.shape = collider.shape();
            want.scale = collider.gameObject().lossyScale();
            want.trigger = collider.isTrigger;
            want.convexOnly = inBody;
        }
        if (!(want == entry->placement)) place(*entry, want);
    }

    for (auto& [id, body] : bodies_)
        if (body->wanted && !body->inWorld) build(*body);

    placePoses();
}

void PhysicsWorld::place(ColliderEntry& entry, Placement want) {
    const Placement& was = entry.placement;
    // A body's compound shape refers to its members' shapes: it goes before any of them changes.
    if (was.place == Placement::Place::InBody) detach(*was.body);
    // Detaching the body about to receive the collider makes sync build it again, this time with
    // the new member.
    if (want.place == Placement::Place::InBody) detach(*want.body);
    removeAlone(entry);
    // Worked out before the assignment below, because was refers to entry.placement and would then
    // equal want. A change of trigger or attached body alone keeps the shape and only replaces the
    // Bullet object.
    const bool reshape = !entry.shape || !(want.shape == was.shape) || want.scale != was.scale ||
                         want.convexOnly != was.convexOnly;
    entry.placement = want;
    if (want.place == Placement::Place::Out) {
        entry.shape.reset();  // it may change while out: built afresh when it comes back
        return;
    }
    if (reshape) entry.shape = std::make_unique<BulletShape>(want.shape, want.scale, want.convexOnly);
    if (want.place == Placement::Place::Alone) addAlone(entry);
}

void PhysicsWorld::addAlone(ColliderEntry& entry) {
    const Placement& p = entry.placement;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(entry.shape->get());
    int flags = p.attachedBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Bullet skips a pair when both sides are asleep, so even static objects are kept awake here.
    object->forceActivationState(DISABLE_DEACTIVATION);
    // Both user values must be set before the object is added: Bullet may ask PairFilter about new
    // pairs during the add, and bodyIdOf reads them.
    object->setUserIndex(kAloneCollider);
    object->setUserPointer(&entry);
    object->setWorldTransform(poseOf(entry.collider->gameObject(), entry.shape->offset()));
    bullet_->world.addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter,
                                      btBroadphaseProxy::AllFilter);
    entry.object = std::move(object);
}

void PhysicsWorld::removeAlone(ColliderEntry& entry) {
    if (!entry.object) return;
    bullet_->world.removeCollisionObject(entry.object.get());
    entry.object.reset();
}

void PhysicsWorld::takeOut(ColliderEntry& entry) {
    removeAlone(entry);
    entry.placement = Placement{};
    entry.shape.reset();
}

// Harmless on a body that is already detached, so callers need not check. The rigid body goes
// before the compound it points to. A moving body does not lose its speed by this, as Rigidbody
// holds the velocities and placePoses gives them to the new Bullet body.
void PhysicsWorld::detach(BodyEntry& body) {
    if (body.inWorld) bullet_->world.removeRigidBody(body.rigid.get());
    body.inWorld = false;
    body.rigid.reset();
    body.compound.reset();
    body.members.clear();
}

// Needs the placements and shapes of all colliders to be settled. The compound's origin is the
// object's position, so Bullet takes that point as the centre of mass wherever the colliders lie.
void PhysicsWorld::build(BodyEntry& body) {
    const Rigidbody& rb = *body.body;
    const GameObject& object = rb.gameObject();
    body.compound = std::make_unique<btCompoundShape>();
    for (auto& [id, entry] : colliders_) {
        if (entry->placement.body != &body) continue;
        body.compound->addChildShape(
            btTransform(btQuaternion::getIdentity(), toBullet(entry->shape->offset())), entry->shape->get());
        // Pushed in the same pass as the child shape, so both get the same number; colliderAt
        // turns Bullet's child number back into a collider by it.
        body.members.push_back(entry.get());
    }

    const float mass = rb.isKinematic ? 0 : std::max(rb.mass, kMinimumMass);
    // Without child shapes there is no volume to work an inertia out from. It then stays zero,
    // which Bullet takes to mean that torques do not turn the body.
    btVector3 inertia(0, 0, 0);
    if (mass > 0 && body.compound->getNumChildShapes() > 0)
        body.compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body.compound.get(), inertia);
    info.m_startWorldTransform = poseOf(object);
    info.m_angularDamping = kAngularDamping;
    body.rigid = std::make_unique<btRigidBody>(info);
    btRigidBody& rigid = *body.rigid;
    // Without this flag, adding the body to the world would overwrite its gravity with the
    // world's; placePoses sets it for each body instead.
    rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (rb.isKinematic)
        rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid.forceActivationState(DISABLE_DEACTIVATION);
    if (mass > 0 && body.compound->getNumChildShapes() > 0) {
        // A fast body (a derailed train thrown at full speed) would otherwise sink deep into a thin
        // floor in one step, or pass through it: once it moves more than half its thickness in a
        // step, Bullet sweeps it and stops it where it first touches.
        btVector3 low, high;
        body.compound->getAabb(btTransform::getIdentity(), low, high);
        // For a compound whose box is 4 by 2 by 10, half is (2, 1, 5): the sweep starts beyond 1
        // unit of movement per step and uses a sphere of radius 0.8.
        const btVector3 half = (high - low) * btScalar(0.5);
        const btScalar thinnest = std::min({half.x(), half.y(), half.z()});
        rigid.setCcdMotionThreshold(thinnest);
        rigid.setCcdSweptSphereRadius(thinnest * btScalar(0.8));
    }
    rigid.setUserIndex(kBody);
    rigid.setUserPointer(&body);
    bullet_->world.addRigidBody(&rigid, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);

    body.inWorld = true;
    body.builtMass = rb.mass;
    body.builtKinematic = rb.isKinematic;
    // Recorded so that placePoses, which runs right after, does not take the starting pose for a
    // move made by code.
    body.placedPosition = object.position();
    body.placedRotation = object.rotation();
}

void PhysicsWorld::placePoses() {
    // Bullet does not move these objects itself, so each takes its pose from its game object on
    // every sync.
    for (auto& [id, entry] : colliders_)
        if (entry->object)
            entry->object->setWorldTransform(poseOf(entry->collider->gameObject(), entry->shape->offset()));

    for (auto& [id, body] : bodies_) {
        if (!body->inWorld) continue;
        const Rigidbody& rb = *body->body;
        const GameObject& object = rb.gameObject();
        btRigidBody& rigid = *body->rigid;
        if (rb.isKinematic) {
            // Bullet works out the velocity it pushes with from where the body was last step.
            rigid.setWorldTransform(poseOf(object));
            continue;
        }
        // Compared exactly, so the smallest move made by code is carried over, while an untouched
        // body keeps Bullet's own pose.
        if (object.position() != body->placedPosition || object.rotation() != body->placedRotation) {
            rigid.setWorldTransform(poseOf(object));
            // Bullet keeps a second pose for its predictions, which would otherwise still be at
            // the old place.
            rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
            body->placedPosition = object.position();
            body->placedRotation = object.rotation();
        }
        // Velocities and gravity are handed over every time, so changing them, useGravity or the
        // world's gravity needs no rebuild. Bullet takes gravity as an acceleration, so light and
        // heavy bodies fall alike.
        rigid.setLinearVelocity(toBullet(rb.velocity_));
        rigid.setAngularVelocity(toBullet(rb.angularVelocity_));
        rigid.setGravity(rb.useGravity ? toBullet(gravity_) : btVector3(0, 0, 0));
    }
}

void PhysicsWorld::writeBack() {
    for (auto& [id, body] : bodies_) {
        if (!body->inWorld || body->builtKinematic) continue;
        Rigidbody& rb = *body->body;
        GameObject& object = rb.gameObject();
        const btRigidBody& rigid = *body->rigid;
        object.setPosition(toVec3(rigid.getWorldTransform().getOrigin()));
        object.setRotation(toQuat(rigid.getWorldTransform().getRotation()));
        // Read back from the object, not copied from Bullet: any rounding on the way through the
        // object's setters would otherwise look like a move made by code.
        body->placedPosition = object.position();
        body->placedRotation = object.rotation();
        rb.velocity_ = toVec3(rigid.getLinearVelocity());
        rb.angularVelocity_ = toVec3(rigid.getAngularVelocity());
    }
}

// --- the step ---

void PhysicsWorld::step() {
    sync();
    // With 0 sub-steps Bullet takes the whole time as one step. A positive count would cut it into
    // pieces of 1/60 s by default, so 0.02 s would give one such step and carry about 0.0033 s
    // over.
    bullet_->world.stepSimulation(static_cast<btScalar>(engine_.time().fixedDeltaTime()), 0);
    writeBack();

    const std::map<PairKey, Touch> now = touching();
    std::set<PairKey> triggers, contacts;
    for (const auto& [key, touch] : now) (touch.trigger ? triggers : contacts).insert(key);

    std::vector<Event> events;
    // Makes one event for each side, the lower id first. The normal is negated for the second, so
    // each is given the direction towards itself.
    const auto both = [&](Event::Kind kind, const PairKey& key, const Touch* touch) {
        const Ref<Collider> first = colliders_.at(key.first)->collider;
        const Ref<Collider> second = colliders_.at(key.second)->collider;
        const Vec3 point = touch ? touch->point : Vec3(0);
        const Vec3 normal = touch ? touch->normalTowardsFirst : Vec3(0);
        events.push_back({kind, first, second, point, normal});
        events.push_back({kind, second, first, point, -normal});
    };
    // Only differences are reported. If (1, 4) was stored and this step finds (1, 4) and (2, 4),
    // just (2, 4) enters. A collider that was hidden no longer touches anything, so its pairs end
    // here too. A pair that turns from trigger to solid gets an exit and then a collision.
    for (const PairKey& key : triggerPairs_)
        if (!triggers.count(key)) both(Event::Kind::TriggerExit, key, nullptr);
    for (const PairKey& key : triggers)
        if (!triggerPairs_.count(key)) both(Event::Kind::TriggerEnter, key, nullptr);
    for (const PairKey& key : contacts)
        if (!contactPairs_.count(key)) both(Event::Kind::CollisionEnter, key, &now.at(key));
    triggerPairs_ = std::move(triggers);
    contactPairs_ = std::move(contacts);

    // Last: a callback may load a scene, which removes colliders at once.
    deliver(events);
}

std::map<PhysicsWorld::PairKey, PhysicsWorld::Touch> PhysicsWorld::touching() const {
    std::map<PairKey, Touch> found;
    btCollisionDispatcher& dispatcher = bullet_->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        for (int k = 0; k < manifold.getNumContacts(); ++k) {
            const btManifoldPoint& point = manifold.getContactPoint(k);
            // The distance is negative when shapes overlap, and Bullet also keeps points that are
            // still slightly apart. So -0.1 and 0.005 count, while 0.02 does not.
            if (point.getDistance() > kContactOffset) continue;
            const ColliderEntry* a = colliderAt(manifold.getBody0(), point.m_index0);
            const ColliderEntry* b = colliderAt(manifold.getBody1(), point.m_index1);
            if (!a || !b || a == b) continue;
            const bool aFirst = a->id < b->id;
            Touch touch;
            touch.trigger = a->placement.trigger || b->placement.trigger;
            touch.point = toVec3((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5));
            // Bullet's normal points from body 1 towards body 0.
            touch.normalTowardsFirst = toVec3(aFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
            // A pair can have several points; the first one found stands for all. If a has id 9
            // and b has id 2, the key is (2, 9) and the normal was negated above to point towards
            // 2.
            found.try_emplace(aFirst ? PairKey{a->id, b->id} : PairKey{b->id, a->id}, touch);
        }
    }
    return found;
}

void PhysicsWorld::deliver(const std::vector<Event>& events) {
    static const char* const names[] = {"onTriggerExit", "onTriggerEnter", "onCollisionEnter"};
    for (const Event& event : events) {
        // A collider on its way out hears nothing more, whichever way it goes.
        Collider* self = event.self.get();
        if (!self || self->destroyRequested() || !event.other) continue;
        // The receivers are listed before the first call, as weak references, because a callback
        // may add or remove components while the list is being walked.
        std::vector<Ref<Component>> targets;
        for (const auto& c : self->gameObject().components()) targets.emplace_back(c.get());
        if (const Rigidbody* body = self->attachedRigidbody();
            body && &body->gameObject() != &self->gameObject())
            for (const auto& c : body->gameObject().components()) targets.emplace_back(c.get());

        for (const Ref<Component>& ref : targets) {
            Component* target = ref.get();
            Collider* other = event.other.get();
            // An earlier callback may have hidden, disabled or destroyed either side.
            if (!target || !other || !target->isActiveAndEnabled() || target->destroyRequested() ||
                target->gameObject().destroyRequested())
                continue;
            // A callback that throws a std::exception is logged and the remaining receivers still
            // get their turn.
            try {
                switch (event.kind) {
                    case Event::Kind::TriggerExit:
                        target->onTriggerExit(*other);
                        break;
                    case Event::Kind::TriggerEnter:
                        target->onTriggerEnter(*other);
                        break;
                    case Event::Kind::CollisionEnter:
                        target->onCollisionEnter(Collision{*other, event.point, event.normal});
                        break;
                }
            } catch (const std::exception& e) {
                engine_.log().error(std::string(names[static_cast<int>(event.kind)]) + " of '" +
                                    target->gameObject().path() + "' failed: " + e.what());
            }
        }
    }
}

// --- finding things ---

PhysicsWorld::BodyEntry* PhysicsWorld::findBody(const Rigidbody& body) const {
    auto it = bodies_.find(body.id_.value);
    return it != bodies_.end() && it->second->body == &body ? it->second.get() : nullptr;
}

PhysicsWorld::ColliderEntry* PhysicsWorld::colliderAt(const btCollisionObject* object, int child) const {
    if (object->getUserIndex() == kAloneCollider)
        return static_cast<ColliderEntry*>(object->getUserPointer());
    const auto* body = static_cast<const BodyEntry*>(object->getUserPointer());
    // With a single member the child number is not needed. With several, a number out of range
    // gives nullptr, which touching and raycast both treat as no collider.
    if (body->members.size() == 1) return body->members.front();
    return child >= 0 && child < static_cast<int>(body->members.size()) ? body->members[child] : nullptr;
}

std::uint64_t PhysicsWorld::bodyIdOf(const btCollisionObject* object) {
    if (object->getUserIndex() == kBody) return static_cast<const BodyEntry*>(object->getUserPointer())->id;
    return static_cast<const ColliderEntry*>(object->getUserPointer())->placement.attachedBody;
}

// --- rays and taps ---

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, TriggerHits triggers) {
    const float length = glm::length(ray.direction);
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!(maxDistance > 0) || !(length > 0)) return std::nullopt;
    // Running this between steps sends no callbacks and leaves the stored pairs of living
    // colliders alone; the next step reports what changed.
    sync();
    // sync moves objects but not the boxes Bullet searches first, so without this the ray could
    // miss something at its new place.
    bullet_->world.updateAabbs();

    // At length 1, the hit fraction times maxDistance is the distance in units: a fraction of 0.25
    // with a maxDistance of 200 is a hit 50 units away, whatever length the given direction had.
    const Vec3 direction = ray.direction / length;
    const btVector3 from = toBullet(ray.origin);
    const btVector3 to = toBullet(ray.origin + direction * maxDistance);
    NearestHit hit(triggers);
    bullet_->world.rayTest(from, to, hit);
    if (!hit.hasHit()) return std::nullopt;
    const ColliderEntry* entry = colliderAt(hit.m_collisionObject, hit.child);
    if (!entry) return std::nullopt;

    const float fraction = static_cast<float>(hit.m_closestHitFraction);
    const Vec3 normal = toVec3(hit.normal);
    return RaycastHit{entry->collider, ray.origin + direction * (maxDistance * fraction),
                      glm::length(normal) > 0 ? glm::normalize(normal) : normal, maxDistance * fraction};
}

Camera* PhysicsWorld::tapCamera() const {
    Camera* camera = nullptr;
    for (GameObject* object : engine_.findWithTag("MainCamera"))
        if (Camera* c = object->getComponent<Camera>(); c && c->enabled() && !camera) camera = c;
    if (!camera)
        for (Camera* c : engine_.findObjectsOfType<Camera>())
            if (c->enabled() && !camera) camera = c;
    return camera;
}

GameObject* PhysicsWorld::pick(Vec2 screen) {
    Camera* camera = tapCamera();
    if (!camera) return nullptr;

    const Ray ray = camera->screenRay(screen, engine_.screenWidth(), engine_.screenHeight());
    // The far clip distance is used as the length of the ray, and a collider beyond it is not
    // picked. A trigger in front of a solid collider is picked before it.
    const std::optional<RaycastHit> hit = raycast(ray, camera->farClip, TriggerHits::Include);
    return hit && hit->collider ? &hit->collider->gameObject() : nullptr;
}

}  // namespace fw
