#pragma once
// Where the engine gets scenes and templates from. The scene-file loader (engine/scene) implements
// it; tests may build scenes in code instead.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class Engine;
class GameObject;
class Scene;

class SceneSource {
public:
    virtual ~SceneSource() = default;
    // The scenes of the game in build-index order.
    virtual const std::vector<std::string>& buildList() const = 0;
    // Builds the named scene: every object with its components, field values and references set,
    // nothing awoken. Throws std::runtime_error saying where and what is wrong.
    virtual std::unique_ptr<Scene> buildScene(Engine& engine, std::string_view name) = 0;
    // Builds a fresh copy of the template at a resource path ("SoundManager",
    // "Prefabs/trackObject"), nothing awoken. Throws std::runtime_error as buildScene does.
    virtual std::unique_ptr<GameObject> buildTemplate(Engine& engine, std::string_view path) = 0;
};

}  // namespace fw
