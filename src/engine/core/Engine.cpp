#include "engine/core/Engine.hpp"

#include <new>
#include <string_view>
#include "engine/core/GuiPass.hpp"

#include "engine/platform/Window.hpp"

#include <algorithm>
#include <ctime>
#include <exception>

namespace fw {

Engine::Engine() : active_(std::make_unique<Scene>("", -1)) {
    // Both scenes are live from the start, so objects can wake before any scene has been loaded;
    // awakeIfActive and addComponent call no awake in a scene that is not live.
    persistent_.live_ = true;
    active_->live_ = true;
    log_.setClock([this] { return time_.realtimeSinceStartup(); });
}

Engine::~Engine() {
    // Done in the destructor's body, while the clocks, the log and both scenes still exist for
    // onDestroy to use.
    clear();
}

std::int64_t Engine::localTime() const {
    if (localClock_) return localClock_();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<std::int64_t>(timegm(&local));  // the local fields, read as if they were UTC
}

bool Engine::pointerOnGui(Vec2 screen) const {
    return guiHooks_ && guiHooks_->takesPointer(screen);
}

int Engine::screenWidth() const {
    return window_ ? window_->width() : 1280;
}
int Engine::screenHeight() const {
    return window_ ? window_->height() : 720;
}

// --- scenes ---

bool Engine::loadSceneNow(std::string_view name) {
    if (!sceneSource_) {
        log_.error("no scene source to load '" + std::string(name) + "' from");
        return false;
    }
    try {
        // The scene is built completely before the swap begins, so a build that throws has not
        // touched the running one.
        swapInScene(sceneSource_->buildScene(*this, name));
        return true;
    } catch (const std::exception& e) {
        log_.error(e.what());
        return false;
    }
}

void Engine::loadScene(std::string_view name) {
    sceneLoadRequests_.emplace_back(name);
    // A later request in the same frame replaces this one: after loadScene("A") and loadScene("B")
    // only B is loaded, though sceneLoadRequests_ holds both.
    pendingLoad_ = std::string(name);
}

void Engine::loadScene(int buildIndex) {
    const auto* list = sceneSource_ ? &sceneSource_->buildList() : nullptr;
    if (!list || buildIndex < 0 || buildIndex >= static_cast<int>(list->size())) {
        log_.error("no scene with build index " + std::to_string(buildIndex));
        return;
    }
    loadScene((*list)[static_cast<std::size_t>(buildIndex)]);
}

void Engine::replaceScene(std::unique_ptr<Scene> scene) {
    swapInScene(std::move(scene));
}

int Engine::buildIndexOf(std::string_view name) const {
    if (!sceneSource_) return -1;
    const auto& list = sceneSource_->buildList();
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Engine::swapInScene(std::unique_ptr<Scene> scene) {
    // The old scene goes first (its onDestroy calls), then the new one wakes up.
    for (std::size_t i = 0; i < active_->roots_.size(); ++i) callOnDestroy(*active_->roots_[i]);
    // This deletes the old scene's objects, so cached component pointers are now dangling; the
    // noteTreeChange that follows makes the list count as outdated before anyone reads it again.
    active_ = std::move(scene);
    noteTreeChange();
    for (const auto& root : active_->roots_) root->attachToScene(active_.get());
    active_->live_ = true;
    awakeScene(*active_);
}

void Engine::awakeScene(Scene& scene) {
    // A snapshot: an awake may move its object to the persistent scene (every service does) or
    // add objects, and each object present now must still get its turn.
    std::vector<Ref<GameObject>> roots;
    for (const auto& root : scene.roots_) roots.emplace_back(root.get());
    for (const Ref<GameObject>& root : roots)
        if (GameObject* o = root.get()) o->awakeIfActive();
}

void Engine::processSceneLoad() {
    if (!pendingLoad_) return;
    // The name is taken and the request cleared before loading, because an awake in the new scene
    // may call loadScene itself. That request then survives and is served at the end of the next
    // frame.
    const std::string name = std::move(*pendingLoad_);
    pendingLoad_.reset();
    loadSceneNow(name);
}

// --- objects ---

GameObject& Engine::createObject(std::string name) {
    return active_->addRoot(std::make_unique<GameObject>(*this, std::move(name)));
}

std::unique_ptr<GameObject> Engine::buildCopy(std::string_view templatePath) {
    if (!sceneSource_) {
        log_.error("no template source for '" + std::string(templatePath) + "'");
        return nullptr;
    }
    try {
        return sceneSource_->buildTemplate(*this, templatePath);
    } catch (const std::exception& e) {
        log_.error(e.what());
        return nullptr;
    }
}

GameObject* Engine::instantiate(std::string_view templatePath, GameObject* parent) {
    std::unique_ptr<GameObject> copy = buildCopy(templatePath);
    if (!copy) return nullptr;
    return parent ? &parent->addChild(std::move(copy)) : &active_->addRoot(std::move(copy));
}

GameObject* Engine::instantiate(std::string_view templatePath, Vec3 position, Quat rotation) {
    std::unique_ptr<GameObject> copy = buildCopy(templatePath);
    if (!copy) return nullptr;
    // Placed before it wakes, so that its awake sees where it is.
    copy->setLocalPosition(position);
    copy->setLocalRotation(rotation);
    return &active_->addRoot(std::move(copy));
}

void Engine::dontDestroyOnLoad(GameObject& object) {
    if (object.parent()) {
        log_.warning("only root objects can survive scene loads: '" + object.path() + "'");
        return;
    }
    if (object.scene() == &persistent_ || !object.scene()) return;
    // Ownership moves between the scenes without destroying anything, and components keep awoken_,
    // so they are not awoken a second time.
    persistent_.addRoot(object.scene()->takeRoot(object));
}

void Engine::forEachLiveObject(const std::function<bool(GameObject&)>& visit) const {
    // Carries the visitor's answer from one scene to the next: once it has returned false in the
    // active scene, the persistent one is not walked.
    bool more = true;
    auto guarded = [&](GameObject& o) {
        if (o.destroyRequested_) return true;
        more = visit(o);
        return more;
    };
    active_->forEachObject(false, guarded);
    if (more) persistent_.forEachObject(false, guarded);
}

GameObject* Engine::find(std::string_view nameOrPath) const {
    // A slash anywhere selects the lookup by path, and one leading slash is dropped: "/Door" is
    // looked up as the path "Door", while plain "Door" matches an object of that name at any
    // depth. An inactive match in the active scene does not end the search; the persistent scene
    // is tried next.
    if (nameOrPath.find('/') != std::string_view::npos) {
        const std::string_view path = nameOrPath.front() == '/' ? nameOrPath.substr(1) : nameOrPath;
        for (const Scene* scene : {static_cast<const Scene*>(active_.get()), &persistent_})
            if (GameObject* o = scene->findPath(path); o && o->activeInHierarchy()) return o;
        return nullptr;
    }
    GameObject* found = nullptr;
    forEachLiveObject([&](GameObject& o) {
        if (o.name() == nameOrPath) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> Engine::findWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    forEachLiveObject([&](GameObject& o) {
        if (o.tag() == tag) found.push_back(&o);
        return true;
    });
    return found;
}

GameObject* Engine::findWithTagFirst(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachLiveObject([&](GameObject& o) {
        if (o.tag() == tag) found = &o;
        return found == nullptr;
    });
    return found;
}

// --- the loop ---

const std::vector<Component*>& Engine::runnableComponents() const {
    // The two versions start out different, so the first call builds the list. After that, phases
    // between which the tree has not changed share one walk.
    if (runnableVersion_ == treeVersion_) return runnable_;
    runnable_.clear();
    forEachLiveObject([&](GameObject& o) {
        for (const auto& c : o.components_)
            if (c->enabled_ && c->awoken_ && !c->destroyRequested_) runnable_.push_back(c.get());
        return true;
    });
    runnableVersion_ = treeVersion_;
    return runnable_;
}

void Engine::logFailure(const char* what, Component& component, const std::exception& error) {
    log_.error(std::string(what) + " of '" + component.gameObject().path() + "' failed: " + error.what());
    // Out of memory is no failure of one component that the others can run on without: a level
    // whose pieces could not start would play on as one that never began. It ends the run (called
    // from the handler, so this passes the same exception on); teardown goes on regardless.
    if (dynamic_cast<const std::bad_alloc*>(&error) && std::string_view(what) != "onDestroy") throw;
}

// Each call has its own try block, so one failing component does not keep the rest from their
// turn. The list holds plain pointers, which stay valid because destroy only queues. loadSceneNow,
// replaceScene and clear delete objects at once, so they belong between frames and not inside a
// callback.
template <class Call>
void Engine::callEach(const std::vector<Component*>& components, std::uint64_t listedAt, const char* what,
                      Call&& call) {
    for (Component* c : components) {
        // An earlier call may have hidden, disabled or destroyed it; if the tree has not changed
        // since the list was made, none has been.
        if (treeVersion_ != listedAt && (!c->enabled_ || c->destroyRequested_ ||
                                         c->object_->destroyRequested() || !c->object_->activeInHierarchy()))
            continue;
        try {
            call(*c);
        } catch (const std::exception& e) {
            logFailure(what, *c, e);
        }
    }
}

void Engine::startPending() {
    // Only a change to the tree brings a component that has not started.
    if (startsCheckedAt_ == treeVersion_) return;
    // What a start call adds to the tree is not in this list: it is the tree as it was listed that
    // has been checked, and the next frame looks again.
    const std::uint64_t listedAt = treeVersion_;
    std::vector<Component*> pending = runnableComponents();
    std::erase_if(pending, [](Component* c) { return c->started_; });
    callEach(pending, listedAt, "start", [](Component& c) {
        if (c.started_) return;
        c.started_ = true;
        c.start();
    });
    startsCheckedAt_ = listedAt;
}

void Engine::routeTaps() {
    const auto pick = [&](Vec2 at) -> GameObject* {
        if (GameObject* target = tapTarget_.get()) return target;
        return picker_ ? picker_(at) : nullptr;
    };
    // A press on a button is the button's, not a tap on the piece behind it.
    if (input_.pointerDown())
        pressedOn_ =
            !tapTarget_ && pointerOnGui(input_.pointerPosition()) ? nullptr : pick(input_.pointerPosition());
    if (!input_.pointerUp()) return;
    GameObject* releasedOn = pick(input_.pointerPosition());
    GameObject* pressed = pressedOn_.get();
    pressedOn_.reset();
    tapTarget_.reset();
    if (!pressed || pressed != releasedOn || !pressed->activeInHierarchy()) return;
    std::vector<Component*> targets;
    for (const auto& c : pressed->components_)
        if (c->enabled_ && c->awoken_) targets.push_back(c.get());
    callEach(targets, "onTapReleased", [](Component& c) { c.onTapReleased(); });
}

void Engine::stepRoutines(const std::vector<Component*>& components, std::uint64_t listedAt) {
    callEach(components, listedAt, "routine", [](Component& c) {
        if (!c.routines_.empty()) c.stepRoutines();
    });
}

void Engine::guiPass() {
    std::vector<Component*> components = runnableComponents();
    std::erase_if(components, [](const Component* c) { return c->drawsNoGui_; });
    // Higher depth is drawn first, so lower depth ends on top. (Mostly all at one depth: sorted
    // already, and then left as it is.)
    const auto deeper = [](const Component* a, const Component* b) { return a->guiDepth_ > b->guiDepth_; };
    if (!std::is_sorted(components.begin(), components.end(), deeper))
        std::stable_sort(components.begin(), components.end(), deeper);
    const std::uint64_t listedAt = treeVersion_;
    if (!guiHooks_) {
        callEach(components, listedAt, "onGUI", [](Component& c) { c.onGUI(); });
        return;
    }
    guiHooks_->beginGuiPass();
    callEach(components, listedAt, "onGUI", [this](Component& c) {
        guiHooks_->beginComponentGui(c);
        try {
            c.onGUI();
        } catch (...) {
            guiHooks_->endComponentGui(c);
            throw;
        }
        guiHooks_->endComponentGui(c);
    });
    guiHooks_->endGuiPass();
}

void Engine::frame(double realStep) {
    // 1. input, starts, taps
    time_.beginFrame(realStep);
    input_.beginFrame();
    if (window_)
        for (const bool paused : window_->takeApplicationPauses()) setApplicationPaused(paused);
    startPending();
    routeTaps();

    // 2. fixed steps
    while (time_.beginFixedStep()) {
        callEach(runnableComponents(), treeVersion_, "fixedUpdate", [](Component& c) { c.fixedUpdate(); });
        for (const auto& hook : fixedStepHooks_) hook();
        time_.endFixedStep();
    }

    // 3. updates, routines, late updates
    const std::vector<Component*> running = runnableComponents();
    const std::uint64_t listedAt = treeVersion_;
    callEach(running, listedAt, "update", [](Component& c) { c.update(); });
    stepRoutines(running, listedAt);
    callEach(runnableComponents(), treeVersion_, "lateUpdate", [](Component& c) { c.lateUpdate(); });

    // 4. drawing
    if (window_) window_->beginFrame();
    if (renderHook_) renderHook_();
    guiPass();
    if (window_) window_->present();

    // 5. removal and scene loads
    processDestroys();
    processSceneLoad();
}

void Engine::setApplicationPaused(bool paused) {
    const std::vector<Component*> listed = runnableComponents();
    callEach(listed, treeVersion_, "onApplicationPause",
             [paused](Component& c) { c.onApplicationPause(paused); });
}

// --- removal ---

void Engine::callOnDestroy(GameObject& object) {
    // Children before their parent, each object's components in order; only awoken ones are told.
    for (std::size_t i = 0; i < object.children_.size(); ++i) callOnDestroy(*object.children_[i]);
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (!c.awoken_) continue;
        // Cleared first, so onDestroy runs once even if the object is reached again by another
        // removal. The loops go by index because onDestroy may add children or components.
        c.awoken_ = false;
        c.stopAllRoutines();
        try {
            c.onDestroy();
        } catch (const std::exception& e) {
            logFailure("onDestroy", c, e);
        }
    }
}

void Engine::destroyNow(GameObject& object) {
    noteTreeChange();
    callOnDestroy(object);
    if (GameObject* parent = object.parent_) {
        auto& siblings = parent->children_;
        std::erase_if(siblings, [&](const auto& c) { return c.get() == &object; });
    } else if (Scene* scene = object.scene_) {
        scene->takeRoot(object);  // the returned owner deletes it here
    }
}

void Engine::processDestroys(Scene& scene) {
    for (auto& timed : scene.timedDestroys_) {
        // The delay counts from the first end-of-frame pass that sees the request. With a delay of
        // 2 and time() at 10 in that pass, due becomes 12, and the object goes in the first pass
        // where time() has reached 12.
        if (!timed.armed) {
            timed.armed = true;
            timed.due = time_.time() + timed.delay;
        }
        if (timed.due <= time_.time())
            if (GameObject* o = timed.object.get()) o->destroy();
    }
    std::erase_if(scene.timedDestroys_, [&](const auto& t) { return !t.object || t.due <= time_.time(); });

    // onDestroy may destroy more: go on until nothing is left.
    while (!scene.componentDestroyQueue_.empty() || !scene.destroyQueue_.empty()) {
        // Taken out of the scene before the loop, so requests made by an onDestroy go into the
        // emptied queue and not into the list being walked; the outer loop then picks them up.
        auto components = std::move(scene.componentDestroyQueue_);
        scene.componentDestroyQueue_.clear();
        for (const Ref<Component>& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            if (c->awoken_) {
                c->awoken_ = false;
                c->stopAllRoutines();
                try {
                    c->onDestroy();
                } catch (const std::exception& e) {
                    logFailure("onDestroy", *c, e);
                }
            }
            std::erase_if(c->object_->components_, [&](const auto& owned) { return owned.get() == c; });
            noteTreeChange();
        }
        auto objects = std::move(scene.destroyQueue_);
        scene.destroyQueue_.clear();
        // If a parent and its child are both queued and the parent comes first, deleting it
        // deletes the child as well, and the child's Ref then reads as null.
        for (const Ref<GameObject>& ref : objects)
            if (GameObject* o = ref.get()) destroyNow(*o);
    }
}

void Engine::processDestroys() {
    // The active scene goes first. If an onDestroy in the persistent scene then destroys something
    // in the active one, that request stays queued after this pass.
    processDestroys(*active_);
    processDestroys(persistent_);
}

void Engine::clear() {
    noteTreeChange();
    for (Scene* scene : {active_.get(), &persistent_}) {
        // All onDestroy calls of a scene come before its first deletion, so handlers can still
        // reach the scene's other objects. The persistent scene's handlers run when the active
        // scene is already empty.
        for (std::size_t i = 0; i < scene->roots_.size(); ++i) callOnDestroy(*scene->roots_[i]);
        scene->roots_.clear();
        scene->destroyQueue_.clear();
        scene->timedDestroys_.clear();
        scene->componentDestroyQueue_.clear();
    }
}

}  // namespace fw
