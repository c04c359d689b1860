/*
 * Pans and zooms by finding the ground points under the pointer and under the screen centre.
 */
#include "game/maker/MakerCameraControl.hpp"

#include "engine/core/Engine.hpp"
#include "game/maker/MapEditor.hpp"

void MakerCameraControl::update() {
    fw::Engine& e = engine();
    const fw::Input& input = e.input();
    fw::GameObject& camera = gameObject();

    if (input.secondaryHeld() && !MapEditor::pointerOverButton(e)) {
        const fw::Vec3 offset = Map::hitPoint(e, ground, input.pointerPosition()) - camera.position();
        if (!dragging) {
            dragging = true;
            start_pos = camera.position();
            start_offset = offset;
        } else {
            // start_pos plus start_offset is the grabbed ground point: grabbed at x 14 and now
            // seen at offset 6, it puts the camera at x 8.
            camera.setPosition(start_pos + start_offset - offset);
        }
    } else if (!input.secondaryHeld()) {
        dragging = false;
    }

    const float wheel = input.scrollDelta();
    const float s = wheel > 0 ? 1.0f : wheel < 0 ? -1.0f : 0.0f;
    if (s == 0) return;
    const fw::Vec2 centre(static_cast<float>(e.screenWidth() / 2), static_cast<float>(e.screenHeight() / 2));
    const fw::Vec3 h = Map::hitPoint(e, ground, centre);
    // Only the wheel's sign counts: at distance 100 and sensitivity 0.1 a step is 10 units.
    const float d = glm::length(h - camera.position()) * s * sensitivity;
    const fw::Vec3 candidate = camera.position() + d * glm::normalize(camera.forward());
    // A step that would cross a height limit is dropped whole, not shortened.
    if (candidate.y >= minHeight && candidate.y <= maxHeight) camera.setPosition(candidate);
}
