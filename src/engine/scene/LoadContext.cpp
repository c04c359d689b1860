/*
 * Queues references while fields are read and sets them once their targets exist. The queue works
 * as a stack: a nested build notes pending() first, then resolves and removes just what was added
 * after it.
 */
#include "engine/scene/LoadContext.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"

namespace fw {

void LoadContext::deferReference(const Json& at, std::string path, Apply apply) {
    // The path and field name are copied because the context moves on to other fields; `at` stays
    // a pointer, so its document must live until resolve.
    references_.push_back({&at, std::move(path), objectPath, fieldName, std::move(apply)});
}

void LoadContext::resolve(std::size_t from, GameObject* root, const Scene* scene) {
    for (std::size_t i = from; i < references_.size(); ++i) {
        const Reference& r = references_[i];
        GameObject* target = nullptr;
        if (root)
            target = r.path.empty() || r.path == "." ? root : root->findChild(r.path);
        else if (scene)
            target = scene->findPath(r.path);
        const std::string where = "object '" + r.objectPath + "', field '" + r.fieldName + "': ";
        if (!target) r.at->fail(where + "no object at '" + r.path + "'");
        if (std::string error = r.apply(*target); !error.empty()) r.at->fail(where + error);
    }
    // With 2 waiting beforehand and 3 from a template, `from` is 2 and the first 2 remain for the
    // outer build.
    references_.resize(from);
}

}  // namespace fw
