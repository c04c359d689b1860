/*
 * Gives each editor state a flat colour and copies the material of the requested state onto the
 * model's renderers. The constructor sets the colours, so `UpdateState` can be used as soon as
 * `objects` is filled.
 */
#include "game/maker/Track.hpp"

#include "engine/render/MeshRenderer.hpp"

Track::Track() {
    normal.setColor("_Color", {0.55f, 0.47f, 0.38f, 1});
    selected_mat.setColor("_Color", {0.95f, 0.78f, 0.20f, 1});
    good_pos.setColor("_Color", {0.30f, 0.78f, 0.36f, 1});
    bad_pos.setColor("_Color", {0.86f, 0.22f, 0.18f, 1});
}

const fw::Material& Track::materialOf(BuildingEditorState s) const {
    switch (s) {
        case BuildingEditorState::Selected:
            return selected_mat;
        case BuildingEditorState::WrongPosition:
            return bad_pos;
        case BuildingEditorState::GoodPosition:
            return good_pos;
        // Leaves the switch so that Normal shares the final return, which also covers a value
        // outside the enumeration.
        case BuildingEditorState::Normal:
            break;
    }
    return normal;
}

void Track::UpdateState(BuildingEditorState s) {
    const fw::Material& material = materialOf(s);
    for (const auto& renderer : objects)
        if (renderer) renderer->material = material;
}
