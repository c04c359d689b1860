#pragma once
// What the looks of the moving models share (a train's running gear, a car, a cow): the era their
// model is built in, the scene's unless `era` names one, and putting a built mesh on an object's own
// renderer. The models are painted by vertex colours, so one renderer draws a whole part at once.

#include "engine/core/Component.hpp"
#include "engine/render/Mesh.hpp"
#include "game/look/EraStyle.hpp"

#include <string>

namespace fw {
class MeshRenderer;
}

class ModelLook : public fw::Component {
public:
    std::string era;  // "" for the scene's; else industrial, farwest, modern or future

protected:
    // The era to build in; an unknown name is logged and the scene's era used.
    Era style();
    // `mesh` on `object`'s renderer (made if it has none, its material kept if it has one).
    static fw::MeshRenderer& show(fw::GameObject& object, fw::Mesh mesh);
    // The same on the child at `path`; a missing child is logged and skipped.
    void showOn(const std::string& path, fw::Mesh mesh);
};
