#pragma once
// State of one scene or template build: references between objects are collected while fields are
// read and set once every object exists, relative to the scene's roots (in a scene file) or to the
// template's root object (inside a template).

#include "engine/core/Json.hpp"

#include <functional>
#include <string>
#include <vector>

namespace fw {

class GameObject;
class Scene;

class LoadContext {
public:
    // Sets a reference once the objects exist: `apply` gets the object at the reference's path and
    // returns an error text, or "" when it is content.
    using Apply = std::function<std::string(GameObject&)>;

    // The object whose field is being read ("Track/switch-1") and the field ("Switch.lever"), for
    // error messages.
    std::string objectPath;
    std::string fieldName;
    // Objects this build (one scene, or one copy of a template) has made so far: templates within
    // templates multiply, and a few small files must not be able to make millions.
    std::size_t objectsBuilt = 0;

    void deferReference(const Json& at, std::string path, Apply apply);
    // Resolves the references collected since `from` against `root` (a template's root object) or,
    // with root == nullptr, against `scene`'s roots. Throws JsonError at the reference that fails.
    void resolve(std::size_t from, GameObject* root, const Scene* scene);
    std::size_t pending() const { return references_.size(); }

private:
    struct Reference {
        const Json* at;
        std::string path, objectPath, fieldName;
        Apply apply;
    };
    std::vector<Reference> references_;
};

}  // namespace fw
