#include "game/track/TrainLook.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/track/TrainMovement.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <memory>

namespace {

// Shapes are laid out with +y up and +z forward, then turned into the model frame (-y forward,
// +z up), which is a quarter turn about x.
const fw::Mat4 kToModel = glm::mat4_cast(fw::quatFromEuler({90, 0, 0}));

fw::Mat4 placed(fw::Vec3 centre, fw::Vec3 size, fw::Vec3 degrees = {0, 0, 0}) {
    return kToModel * glm::translate(fw::Mat4(1), centre) * glm::mat4_cast(fw::quatFromEuler(degrees)) *
           glm::scale(fw::Mat4(1), size);
}

struct Shapes {
    fw::Mesh paint, dark;
};

Shapes build(const std::string& family) {
    const fw::Mesh box = fw::Mesh::box();
    const fw::Mesh cylinder = fw::Mesh::cylinder();
    const fw::Mesh sphere = fw::Mesh::sphere();
    const fw::Vec3 alongZ(90, 0, 0);
    Shapes s;
    if (family == "wagon") {
        s.dark.append(box, placed({0, 0.85f, 0}, {1.7f, 0.3f, 4.4f}));
        s.paint.append(box, placed({0, 1.9f, 0}, {1.8f, 1.8f, 4.2f}));
        s.dark.append(box, placed({0, 2.9f, 0}, {1.9f, 0.15f, 4.3f}));
        s.dark.append(box, placed({0, 0.85f, 2.3f}, {1.9f, 0.4f, 0.2f}));
        s.dark.append(box, placed({0, 0.85f, -2.3f}, {1.9f, 0.4f, 0.2f}));
    } else if (family == "diesel") {
        s.dark.append(box, placed({0, 0.85f, 0}, {1.8f, 0.3f, 5.2f}));
        s.paint.append(box, placed({0, 1.7f, 0.6f}, {1.4f, 1.4f, 3.6f}));
        s.paint.append(box, placed({0, 2.0f, -1.75f}, {1.8f, 2.0f, 1.3f}));
        s.dark.append(box, placed({0, 3.05f, -1.75f}, {1.9f, 0.12f, 1.4f}));
        s.dark.append(box, placed({0, 2.45f, 1.4f}, {0.5f, 0.1f, 0.5f}));
        s.dark.append(box, placed({0, 0.85f, 2.7f}, {1.9f, 0.4f, 0.2f}));
        s.dark.append(box, placed({0, 0.85f, -2.7f}, {1.9f, 0.4f, 0.2f}));
    } else if (family == "highspeed" || family == "future") {
        const bool future = family == "future";
        s.dark.append(box, placed({0, 0.8f, 0}, {1.7f, 0.3f, 5.4f}));
        s.paint.append(box, placed({0, 1.75f, -0.5f}, {1.9f, 1.7f, 4.4f}));
        // The nose: a long half-egg; the future unit's is sharper and carries a fin.
        s.paint.append(sphere, placed({0, 1.6f, 1.7f}, {1.9f, 1.5f, future ? 3.4f : 2.6f}));
        s.dark.append(box, placed({0, 2.35f, 2.0f}, {1.5f, 0.35f, 0.9f}, {-20, 0, 0}));
        if (future) s.paint.append(box, placed({0, 2.9f, -1.6f}, {0.12f, 0.6f, 1.6f}));
    } else {  // steam
        s.dark.append(box, placed({0, 0.85f, 0}, {1.7f, 0.3f, 5.0f}));
        s.dark.append(box, placed({0, 2.98f, -1.55f}, {2.0f, 0.16f, 1.8f}));
        s.dark.append(cylinder, placed({0, 2.75f, 1.85f}, {0.45f, 0.9f, 0.45f}));
        s.paint.append(cylinder, placed({0, 1.7f, 0.75f}, {1.4f, 3.2f, 1.4f}, alongZ));
        s.paint.append(box, placed({0, 1.95f, -1.55f}, {1.8f, 1.9f, 1.5f}));
        s.dark.append(sphere, placed({0, 2.4f, 0.4f}, {0.6f, 0.6f, 0.6f}));
        s.dark.append(box, placed({0, 0.85f, 2.6f}, {1.9f, 0.4f, 0.2f}));
        s.dark.append(box, placed({0, 0.85f, -2.6f}, {1.9f, 0.4f, 0.2f}));
    }
    return s;
}

}  // namespace

fw::Color TrainLook::colorPaint(int color) {
    switch (color) {
        case 1:
            return {0.78f, 0.16f, 0.12f, 1};  // red
        case 2:
            return {0.15f, 0.35f, 0.78f, 1};  // blue
        case 3:
            return {0.92f, 0.74f, 0.12f, 1};  // yellow
        case 4:
            return {0.16f, 0.58f, 0.25f, 1};  // green
        default:
            return {0.55f, 0.55f, 0.58f, 1};
    }
}

void TrainLook::awake() {
    Shapes shapes = build(family);
    fw::GameObject& self = gameObject();
    fw::MeshRenderer* renderer = self.getComponent<fw::MeshRenderer>();
    if (!renderer) renderer = &self.addComponent<fw::MeshRenderer>();
    fw::Color colour = paint;
    if (colour.a == 0) {
        const TrainMovement* train = getComponent<TrainMovement>();
        colour = colorPaint(train ? train->color : 0);
    }
    renderer->meshData = std::make_shared<const fw::Mesh>(std::move(shapes.paint));
    renderer->material.setColor("_Color", colour);

    auto dark = std::make_unique<fw::GameObject>(engine(), "body_dark");
    fw::MeshRenderer& darkRenderer = dark->addComponent<fw::MeshRenderer>();
    darkRenderer.meshData = std::make_shared<const fw::Mesh>(std::move(shapes.dark));
    darkRenderer.material.setColor("_Color", {0.13f, 0.13f, 0.14f, 1});
    self.addChild(std::move(dark));
}
