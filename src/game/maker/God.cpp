/*
 * Ties the maps' lifetime to one God: awake makes them, start relies on them for loading, and
 * onDestroy releases them.
 */
#include "game/maker/God.hpp"

#include "engine/core/Engine.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "game/maker/GameData.hpp"
#include "game/maker/MapEditor.hpp"

void God::awake() {
    if (reset_game)
        if (fw::PreferenceStore* store = engine().preferences()) store->deleteAll();
    Instance = this;
    GameData::Init(engine());
}

void God::start() {
    current_game_mode = GameMode::Editor;
    if (map_editor) {
        map_editor->mode = BuildMode::None;
        map_editor->waiting_drag_start = false;
    }
    if (load_at_start && GameData::map_tracks) GameData::map_tracks->load();
}

void God::onDestroy() {
    // Only the God that woke last may release the maps; an earlier one going away must leave them
    // alone.
    if (Instance.get() != this) return;
    Instance.reset();
    GameData::Release();
}

void God::togglePlay() {
    current_game_mode = current_game_mode == GameMode::Editor ? GameMode::Playing : GameMode::Editor;
    if (map_editor) map_editor->setBuildMode(0);
}
