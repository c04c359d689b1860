#pragma once
// The engine: clocks, input, log, the seeded random source, the active and the persistent scene, and
// the frame loop. One frame, always in this order:
//   1. input is applied; components awoken since the last frame get `start`; a tap released over
//      the object it was pressed on is delivered (`onTapReleased`);
//   2. while game time runs, fixed steps of 0.02 s of game time: every `fixedUpdate`, then the
//      physics step with its trigger and contact callbacks (the fixed-step hook);
//   3. every `update`, then the waiting routines, then every `lateUpdate`;
//   4. the 3D scene is drawn (the render hook), then the GUI pass (`onGUI`, by depth);
//   5. objects destroyed during the frame are removed (`onDestroy`), then a requested scene load
//      happens.
// Within a phase, components are called in scene order (the active scene, then the persistent one;
// parents before children; an object's components in the order they were added).

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneSource.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

class AudioEngine;
class Gui;
class GuiPass;
class PhysicsWorld;
class TextureStore;
class PreferenceStore;
class Window;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    const Log& log() const { return log_; }
    Random& random() { return random_; }

    // --- services the program plugs in (any may be absent in a test) ---
    void setSceneSource(SceneSource* source) { sceneSource_ = source; }
    SceneSource* sceneSource() const { return sceneSource_; }
    void setPreferences(PreferenceStore* store) { preferences_ = store; }
    PreferenceStore* preferences() const { return preferences_; }
    void setAudio(AudioEngine* audio) { audio_ = audio; }
    AudioEngine* audio() const { return audio_; }
    // The physics world that colliders and bodies join as they wake (absent: they stay out of it).
    void setPhysics(PhysicsWorld* physics) { physics_ = physics; }
    PhysicsWorld* physics() const { return physics_; }
    void setWindow(Window* window) { window_ = window; }
    Window* window() const { return window_; }
    // The immediate-mode GUI that onGUI calls draw with, and the pass hooks it is told about (the
    // same object; see Gui::attach). Absent: onGUI is still called, with nothing to draw on.
    void setGui(Gui* gui, GuiPass* pass) {
        gui_ = gui;
        guiHooks_ = pass;
    }
    Gui* gui() const { return gui_; }
    // Pictures by resource name ("Textures/pause_bg").
    void setTextures(TextureStore* textures) { textures_ = textures; }
    TextureStore* textures() const { return textures_; }
    int screenWidth() const;   // pixels; 1280 with no window
    int screenHeight() const;  // pixels; 720 with no window

    // Run in every fixed step after the fixedUpdate calls, in the order added: the physics step with
    // its callbacks, then observers such as the sim's trace.
    void addFixedStepHook(std::function<void()> hook) { fixedStepHooks_.push_back(std::move(hook)); }
    // Draws the 3D scene, before the GUI pass.
    void setRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }
    // Finds the object whose collider is under a screen point (pixels, top-left origin), for taps.
    void setPicker(std::function<GameObject*(Vec2)> picker) { picker_ = std::move(picker); }

    // --- scenes ---
    // Loads a scene at once (start-up, tests). Returns false, logging why, if it cannot be built;
    // the running scene then stays as it was.
    bool loadSceneNow(std::string_view name);
    // Loads a scene at the end of this frame; the request is logged in `sceneLoadRequests`.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    const std::vector<std::string>& sceneLoadRequests() const { return sceneLoadRequests_; }
    // Puts a scene built elsewhere (a test) in place of the active one, as a load would.
    void replaceScene(std::unique_ptr<Scene> scene);
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return persistent_; }
    const std::string& sceneName() const { return active_->name(); }
    int sceneBuildIndex() const { return active_->buildIndex(); }
    // Index of a scene in the build list, or -1.
    int buildIndexOf(std::string_view name) const;

    // --- objects ---
    // A new empty object, a root of the active scene.
    GameObject& createObject(std::string name);
    // A copy of a template, a root of the active scene (or a child of `parent`); nullptr, with an
    // error in the log, if the template is missing or bad.
    GameObject* instantiate(std::string_view templatePath, GameObject* parent = nullptr);
    GameObject* instantiate(std::string_view templatePath, Vec3 position, Quat rotation);
    // Keeps a root object (and its descendants) alive across scene loads.
    void dontDestroyOnLoad(GameObject& object);
    // The first active object with this name (or at this path, "Parent/Child"), active scene first.
    GameObject* find(std::string_view nameOrPath) const;
    // Active objects with this tag, in scene order.
    std::vector<GameObject*> findWithTag(std::string_view tag) const;
    GameObject* findWithTagFirst(std::string_view tag) const;
    template <class T>
    T* findObjectOfType() const;
    template <class T>
    std::vector<T*> findObjectsOfType() const;

    // --- the loop ---
    // Runs one whole frame that lasted `realStep` seconds of real time.
    void frame(double realStep);
    // The application is being suspended (true) or resumed (false).
    void setApplicationPaused(bool paused);
    // Scripted taps (the sim): the next press goes to `target` whatever the picker says.
    void setTapTarget(Ref<GameObject> target) { tapTarget_ = target; }
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Removes every object of both scenes, with their onDestroy calls.
    void clear();
    // Called by the scene tree whenever what the frame's phases visit may have changed (objects
    // added, removed, moved, shown, hidden or destroyed; components added, enabled, disabled,
    // awoken or destroyed), so that the list of components to call is built again.
    void noteTreeChange() { ++treeVersion_; }

private:
    friend class GameObject;
    friend class Component;

    // A new copy of a template, nothing awoken; nullptr (logged) when it cannot be built.
    std::unique_ptr<GameObject> buildCopy(std::string_view templatePath);
    void forEachLiveObject(const std::function<bool(GameObject&)>& visit) const;
    // The components to call, in order. The list is kept until the next call: copy it where a
    // callback might make the engine list them again (setApplicationPaused) before it is done.
    const std::vector<Component*>& runnableComponents() const;
    // Calls each component of a list made when the tree was at version `listedAt` (kUnlisted: a
    // list not made by runnableComponents, whose every entry is checked).
    static constexpr std::uint64_t kUnlisted = ~std::uint64_t{0} - 1;
    template <class Call>
    void callEach(const std::vector<Component*>& components, std::uint64_t listedAt, const char* what,
                  Call&& call);
    // The same for a list whose every entry is checked.
    template <class Call>
    void callEach(const std::vector<Component*>& components, const char* what, Call&& call) {
        callEach(components, kUnlisted, what, std::forward<Call>(call));
    }
    void startPending();
    void routeTaps();
    void stepRoutines(const std::vector<Component*>& components, std::uint64_t listedAt);
    void guiPass();
    void processDestroys();
    void processDestroys(Scene& scene);
    void destroyNow(GameObject& object);
    void callOnDestroy(GameObject& object);
    void awakeScene(Scene& scene);
    void processSceneLoad();
    void swapInScene(std::unique_ptr<Scene> scene);
    void logFailure(const char* what, Component& component, const std::exception& error);

    Time time_;
    Input input_;
    Log log_;
    Random random_;
    SceneSource* sceneSource_ = nullptr;
    PreferenceStore* preferences_ = nullptr;
    AudioEngine* audio_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
    Window* window_ = nullptr;
    Gui* gui_ = nullptr;
    GuiPass* guiHooks_ = nullptr;
    TextureStore* textures_ = nullptr;
    std::vector<std::function<void()>> fixedStepHooks_;
    std::function<void()> renderHook_;
    std::function<GameObject*(Vec2)> picker_;

    std::unique_ptr<Scene> active_;
    Scene persistent_{"DontDestroyOnLoad", -1};
    std::optional<std::string> pendingLoad_;
    std::vector<std::string> sceneLoadRequests_;
    Ref<GameObject> tapTarget_;
    Ref<GameObject> pressedOn_;
    bool quitRequested_ = false;
    // The runnable components as last listed, valid while the tree has not changed since: a
    // frame's phases call them several times over, and walking the tree each time cost more than
    // the calls.
    std::uint64_t treeVersion_ = 0;
    mutable std::uint64_t runnableVersion_ = ~std::uint64_t{0};
    mutable std::vector<Component*> runnable_;
    std::uint64_t startsCheckedAt_ = ~std::uint64_t{0};  // the version at which nothing was left to start
};

template <class T>
T* Engine::findObjectOfType() const {
    T* found = nullptr;
    forEachLiveObject([&](GameObject& o) {
        found = o.getComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType() const {
    std::vector<T*> found;
    forEachLiveObject([&](GameObject& o) {
        for (T* t : o.getComponents<T>()) found.push_back(t);
        return true;
    });
    return found;
}

}  // namespace fw
