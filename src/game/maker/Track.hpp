#pragma once
// The look of one maker model: the renderers that show the editor state, and the four materials
// they take (normal, selected, previewed in a good place, in a wrong place).

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Material.hpp"
#include "game/maker/MakerTypes.hpp"

#include <vector>

namespace fw {
class MeshRenderer;
}

class Track : public fw::Component {
public:
    Track();

    std::vector<fw::Ref<fw::MeshRenderer>> objects;
    fw::Material normal, selected_mat, good_pos, bad_pos;

    void UpdateState(BuildingEditorState s);
    // The material of a state.
    const fw::Material& materialOf(BuildingEditorState s) const;
};
