/*
 * Chooses the scene that follows a story and applies the player's sound setting, keeping no state
 * between calls.
 */
#include "game/story/StoryEnd.hpp"

#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Engine.hpp"
#include "game/menu/MainMenu.hpp"
#include "game/progress/LevelSelection.hpp"
#include "game/progress/PlayerPrefsCustom.hpp"

namespace story {

void handOver(fw::Engine& engine, bool closingStory) {
    if (closingStory) {
        MainMenu::loadNextLevel(engine);
    } else if (!MainMenu::loadLevel(engine)) {
        engine.loadScene(LevelSelection::menuScene);
    }
}

void applyGameAudio(fw::Engine& engine) {
    fw::AudioEngine* audio = engine.audio();
    if (!audio) return;
    // With nothing stored the default of 1 leaves the sound on, and so does any other non-zero
    // value.
    const bool on = PlayerPrefsCustom::GetInt("GameAudio", 1) != 0;
    audio->listener().setMasterVolume(on ? 1.0f : 0.0f);
    audio->listener().setPaused(!on);
}

}  // namespace story
