#pragma once
// Everything a running game needs, built in order and torn down in reverse: settings, the component
// types of the game, scene files, the data folder and preference store, and the engine. Both the
// window and `ferrowick sim` run on one of these.

#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Engine.hpp"
#include "engine/gui/Gui.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/DataFolderLock.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/platform/TextResources.hpp"
#include "engine/render/TextureStore.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneFiles.hpp"
#include "game/progress/PlayerPrefsCustom.hpp"
#include "game/services/LocaleManager.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>

struct RuntimeOptions {
    std::filesystem::path assets;    // the asset folder
    std::filesystem::path settings;  // empty: assets/settings.json
    std::filesystem::path dataDir;   // empty: the player's data folder
    std::uint64_t seed = 0;
    bool headless = true;  // no sound device (the sim and tests); the window plays through OpenAL
};

class GameRuntime {
public:
    // Throws std::runtime_error (or fw::JsonError) saying what could not be set up.
    explicit GameRuntime(const RuntimeOptions& options);
    ~GameRuntime();

    fw::Engine& engine() { return *engine_; }
    fw::AudioEngine& audio() { return *audio_; }
    fw::PhysicsWorld& physics() { return *physics_; }
    fw::Gui& gui() { return *gui_; }
    fw::TextureStore& textures() { return *textures_; }
    // Null when no font could be found (logged): labels are then recorded but not measured.
    fw::TextEngine* text() { return text_.get(); }
    // One frame of `realStep` seconds: the engine's frame, then the sound moves on with it.
    void frame(double realStep);
    const fw::Settings& settings() const { return settings_; }
    fw::PreferenceStore& preferences() { return *preferences_; }
    fw::SceneFiles& scenes() { return *scenes_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    fw::TextResources& texts() { return texts_; }

    // The asset folder of this build: next to the program if it was installed with its assets,
    // else the source tree it was built from.
    static std::filesystem::path defaultAssets();

private:
    fw::Settings settings_;
    fw::ComponentRegistry registry_;
    std::unique_ptr<fw::SceneFiles> scenes_;
    std::filesystem::path dataFolder_;
    std::unique_ptr<fw::DataFolderLock> folderLock_;  // held while the store and save file are in use
    std::unique_ptr<fw::PreferenceStore> preferences_;
    PlayerPrefsCustom::Attachment progress_;  // the progress facades' way to the store
    std::unique_ptr<fw::AudioEngine> audio_;
    std::unique_ptr<fw::Engine> engine_;         // its objects may use everything above as they go
    std::unique_ptr<fw::PhysicsWorld> physics_;  // after the engine: it must not outlive it
    fw::TextResources texts_;                    // the locale table's folders
    fw::Attachment localisation_;
    std::unique_ptr<fw::TextureStore> textures_;
    std::unique_ptr<fw::TextEngine> text_;
    std::unique_ptr<fw::Gui> gui_;
};
