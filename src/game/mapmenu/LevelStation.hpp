#pragma once
// A level on the map: a station model on a short railway, dressed by the level's state at the
// first frame (locked with its star requirement, open, or complete with a flag and one star marker
// per star), and a tap on it starts the level when it is open. No opening story is played from
// the map; the level then carries on as one started from the menu (its next level follows
// `LevelSelection`'s current level, and leaving it returns to the menu scene).

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/TextLabel.hpp"
#include "game/mapmenu/HighlightSelect.hpp"
#include "game/mapmenu/SemaforoSwitcher.hpp"
#include "game/track/Railway.hpp"

#include <vector>

class LevelStation : public fw::Component {
public:
    int world = 0;  // 0 to 6
    int level = 0;  // 0-based position in the world
    fw::Ref<HighlightSelect> highlight;
    fw::Ref<fw::MeshRenderer> station;
    fw::Material material_active, material_locked, material_complete;
    fw::Ref<fw::GameObject> panel_complete, panel_locked, panel_required_stars;
    std::vector<fw::Ref<fw::GameObject>> stars;
    fw::Ref<fw::TextLabel> num_requireds;
    fw::Ref<fw::GameObject> flag;
    fw::Ref<SemaforoSwitcher> semaforo;
    std::vector<fw::Ref<Railway>> vias;

    float refused_at = -1e9f;  // real time of the last tap on a level with no scene yet

    void start() override;
    void onGUI() override;
    void onTapReleased() override { LoadLevel(); }
    void LoadLevel();
    void setViasFreno(bool fr);

private:
    void setMaterial(const fw::Material& m);
};
