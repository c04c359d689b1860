#pragma once
// Draws a mesh with a material at its object's world transform. Meshes are made in code: the
// primitives "box", "plane" (1 x 1 in x and z, facing up), "cylinder", "sphere", or a mesh a
// subsystem registers by name (track pieces build theirs from their own geometry).

#include "engine/core/Component.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

#include <memory>
#include <string>
#include <vector>

namespace fw {

class MeshRenderer : public Component {
public:
    std::string mesh = "box";
    // A mesh made in code for this renderer alone; when set it is drawn instead of `mesh`. Replace
    // the pointer (not the mesh behind it) to change the shape.
    std::shared_ptr<const Mesh> meshData;
    Material material;
    // Materials after the first, for meshes drawn in several parts (a body and its see-through
    // windows): material k draws the mesh's part k.
    std::vector<Material> materials;
    bool castShadows = true;
    // Hidden renderers keep their object and components running; only the drawing stops.
    bool visible = true;

    int materialCount() const { return 1 + static_cast<int>(materials.size()); }
    // 0 is `material`; nullptr past the last.
    Material* materialAt(int index) {
        if (index == 0) return &material;
        return index > 0 && index < materialCount() ? &materials[static_cast<std::size_t>(index - 1)]
                                                    : nullptr;
    }
};

}  // namespace fw
