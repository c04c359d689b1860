#pragma once
// Draws a mesh with a material at its object's world transform. Meshes are made in code: the
// primitives "box", "plane" (1 x 1 in x and z, facing up), "cylinder", "sphere", or a mesh a
// subsystem registers by name (track pieces build theirs from their own geometry).

#include "engine/core/Component.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

#include <memory>
#include <string>

namespace fw {

class MeshRenderer : public Component {
public:
    std::string mesh = "box";
    // A mesh made in code for this renderer alone; when set it is drawn instead of `mesh`. Replace
    // the pointer (not the mesh behind it) to change the shape.
    std::shared_ptr<const Mesh> meshData;
    Material material;
    bool castShadows = true;
    // Hidden renderers keep their object and components running; only the drawing stops.
    bool visible = true;
};

}  // namespace fw
