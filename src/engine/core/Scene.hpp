#pragma once
// A scene: the root objects of one loaded scene file (or of the persistent scene that holds objects
// surviving scene loads), in scene order, and the objects waiting to be removed at the frame's end.

#include "engine/core/Ref.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class Component;
class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject& addRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> takeRoot(GameObject& object);

    // A live scene is one the engine runs: objects put into it are awoken at once.
    bool live() const { return live_; }

    // Every object depth first in scene order (parents before children), hidden ones included
    // only with `includeInactive`. `visit` may return false to stop.
    void forEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit) const;
    // An object by path from the roots: "Track/switch-1".
    GameObject* findPath(std::string_view path) const;

    // --- removal, processed by the engine at the end of the frame ---
    void queueDestroy(GameObject& object) { destroyQueue_.emplace_back(&object); }
    void queueDestroy(GameObject& object, double delaySeconds) {
        timedDestroys_.push_back({Ref<GameObject>(&object), delaySeconds, false, 0});
    }
    void queueDestroy(Component& component) { componentDestroyQueue_.emplace_back(&component); }

private:
    friend class Engine;

    struct TimedDestroy {
        Ref<GameObject> object;
        double delay;  // seconds of game time from the frame it was asked in
        bool armed;    // once armed, `due` is the game time it goes at
        double due;
    };

    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<Ref<Component>> componentDestroyQueue_;
};

}  // namespace fw
