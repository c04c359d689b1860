#pragma once
// Scenes and templates read from text files in the asset folder:
//   build.json                 {"scenes": ["splashscreen", "intro_level", ...]}: the build list
//   scenes/NAME.scene          {"objects": [object, ...]}; a scene the asset folder lacks is looked
//                              for in the generated asset folder's scenes/ (levels compiled from
//                              assets/levels/NAME.level by the build)
//   prefabs/PATH.prefab        one object: the template at resource path PATH ("Prefabs/trackObject")
//
// An object is spelled out, or an instance of a template with changes:
//   {"name": "Main Camera", "tag": "MainCamera", "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z] or s,
//    "components": [{"type": "Camera", "enabled": true, "fieldOfView": 60}],
//    "children": [object, ...]}
//   {"prefab": "Railway_1x1", "name": "rail-3", "position": [10, 0, 5], "rotation": [0, 90, 0],
//    "overrides": {"": {"Railway": {"frenando": true}},
//                  "hilight_plane": {"active": false}},
//    "components": [...], "children": [...]}        (added to what the template has)
// References are {"ref": "Path/From/Scene/Root"} in a scene and relative to the template's root
// object inside a template ("." is the root itself). A file with an error is rejected as a whole
// with "path:line:column: object '...', field '...': what is wrong".

#include "engine/core/Json.hpp"
#include "engine/core/SceneSource.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class Component;
class ComponentRegistry;
class LoadContext;

class SceneFiles : public SceneSource {
public:
    // Reads the build list; throws JsonError if it is missing or bad.
    SceneFiles(std::filesystem::path assetDir, const ComponentRegistry& registry);

    const std::vector<std::string>& buildList() const override { return buildList_; }
    std::unique_ptr<Scene> buildScene(Engine& engine, std::string_view name) override;
    std::unique_ptr<GameObject> buildTemplate(Engine& engine, std::string_view path) override;

    std::filesystem::path scenePath(std::string_view name) const;
    std::filesystem::path templatePath(std::string_view path) const;

private:
    const Json& templateDocument(std::string_view path, const Json* usedAt);
    std::unique_ptr<GameObject> buildObject(Engine& engine, const Json& node, LoadContext& context,
                                            const std::string& parentPath, int depth);
    void addComponents(GameObject& object, const Json& list, LoadContext& context);
    void setFields(Component& component, const std::string& typeName, const Json& fields,
                   LoadContext& context, std::initializer_list<std::string_view> skip);
    void applyObjectKey(GameObject& object, const std::string& key, const Json& value);
    void applyOverrides(GameObject& instance, const Json& overrides, LoadContext& context);

    std::filesystem::path assetDir_;
    const ComponentRegistry& registry_;
    std::vector<std::string> buildList_;
    std::map<std::string, std::unique_ptr<Json>, std::less<>> templates_;
};

}  // namespace fw
