#pragma once
// The root of the maker scene: it makes the maps, can wipe the preference store for a clean start,
// and switches between editing and playing.

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/maker/MakerTypes.hpp"

class MapEditor;

class God : public fw::Component {
public:
    static inline fw::Ref<God> Instance;

    fw::Ref<MapEditor> map_editor;
    bool reset_game = false;  // deletes every stored key when the scene wakes
    // Not in the editor's first form: the stored map comes back when the maker opens, so a designer
    // finds the last saved map where it was.
    bool load_at_start = false;
    GameMode current_game_mode = GameMode::Editor;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void togglePlay();
};
