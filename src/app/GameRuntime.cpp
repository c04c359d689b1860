#include "app/GameRuntime.hpp"

#include "app/GameComponents.hpp"
#include "engine/audio/AudioComponents.hpp"
#include "engine/gui/GuiComponents.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/text/TextEngine.hpp"
#include "game/crosspromo/KorvaneCrosspromo.hpp"
#include "game/progress/GameServicesTrain.hpp"
#include "game/progress/KnownKeys.hpp"
#include "game/progress/ProgressNotice.hpp"
#include "game/progress/ProgressSettings.hpp"
#include "game/scenery/SceneryTextures.hpp"

GameRuntime::GameRuntime(const RuntimeOptions& options) {
    const std::filesystem::path settingsFile =
        options.settings.empty() ? options.assets / "settings.json" : options.settings;
    settings_ = fw::Settings::load(settingsFile);
    ProgressSettings::apply(settings_);
    KorvaneCrosspromo::applySettings(settings_);
    fw::registerRenderComponents(registry_);
    fw::registerPhysicsComponents(registry_);
    fw::registerAudioComponents(registry_);
    fw::registerGuiComponents(registry_);
    registerGameComponents(registry_);
    scenes_ = std::make_unique<fw::SceneFiles>(options.assets, registry_);

    engine_ = std::make_unique<fw::Engine>();
    engine_->random().reseed(options.seed);
    engine_->setSceneSource(scenes_.get());
    // Before any scene loads, so that every collider joins it; its step is the first fixed-step
    // hook, ahead of observers such as the sim's trace.
    physics_ = std::make_unique<fw::PhysicsWorld>(*engine_);
    engine_->setPhysics(physics_.get());
    engine_->addFixedStepHook(physics_->stepHook());
    physics_->installPicker();
    fw::Log& log = engine_->log();
    dataFolder_ = fw::DataFolder::locate(settings_.text("company", "Korvane Games"),
                                         settings_.text("product", "Ferrowick"), options.dataDir, log);
    // Two copies on one folder would save over each other's progress: the second one only reads.
    folderLock_ = std::make_unique<fw::DataFolderLock>(dataFolder_);
    const bool ownedElsewhere = folderLock_->state() == fw::DataFolderLock::State::HeldByAnother;
    GameServicesTrain::otherCopyOwnsFolder = ownedElsewhere;
    if (ownedElsewhere)
        log.warning("data folder " + dataFolder_.string() +
                    " is in use by another running copy of the game: that one keeps the progress, and "
                    "this one saves nothing");
    preferences_ = std::make_unique<fw::PreferenceStore>(
        fw::DataFolder::preferencesFile(dataFolder_), log,
        ownedElsewhere ? fw::PreferenceStore::Access::ReadOnly : fw::PreferenceStore::Access::ReadWrite);
    engine_->setPreferences(preferences_.get());
    progress_ = PlayerPrefsCustom::attach(*preferences_, log, dataFolder_);
    KnownKeys::reset();  // each run reports a bad stored value once
    // The save file mirrors the progress the store held: put it back before any scene reads it.
    if (preferences_->startedAfterDamage()) GameServicesTrain::restoreEngineStore();

    audio_ = std::make_unique<fw::AudioEngine>(
        log, options.headless ? fw::AudioBackend::Headless : fw::AudioBackend::OpenAl);
    // Clips synthesised by the build first, then the game's own asset folder.
    audio_->clips().setRoots({FERROWICK_GENERATED_DIR, options.assets});
    audio_->setClock([this] { return engine_->time().realtimeSinceStartup(); });
    audio_->setRecording(options.headless);  // only the sim reads what was played
    engine_->setAudio(audio_.get());

    // A new game looks its language up afresh, from this runtime's store and window.
    texts_.setRoots({FERROWICK_GENERATED_DIR, options.assets});
    LocaleManager::reset();
    localisation_ = LocaleManager::attach(*engine_, texts_);

    // Pictures rasterised by the build first, then the game's own asset folder.
    textures_ = std::make_unique<fw::TextureStore>(
        log, std::vector<std::filesystem::path>{FERROWICK_GENERATED_DIR, options.assets});
    // Headless, pictures are measured for the GUI's layout and never looked at.
    textures_->setSizesOnly(options.headless);
    engine_->setTextures(textures_.get());
    // The pictures the game makes in code (the burnt look, the signal faces) are there in every
    // scene, not only in those whose board or pieces happen to make them first.
    SceneryTextures::ensure(*engine_);
    try {
        text_ = std::make_unique<fw::TextEngine>();
    } catch (const std::exception& e) {
        log.warning(std::string("text: ") + e.what() + "; labels are not measured or drawn");
    }
    gui_ = std::make_unique<fw::Gui>(*engine_, text_.get());
    // What the log says of the data folder, the player sees too.
    if (ownedElsewhere)
        ProgressNotice::show(*engine_, "PROGRESS_KEPT_ELSEWHERE");
    else if (!preferences_->durable())
        ProgressNotice::show(*engine_, "PROGRESS_NOT_KEPT");
}

void GameRuntime::frame(double realStep) {
    engine_->frame(realStep);
    audio_->update(realStep);
}

GameRuntime::~GameRuntime() {
    // Objects go first, while the services they use in onDestroy still exist (the physics world
    // they leave included); then the services, while the engine's log they write to still exists.
    engine_->clear();
    gui_.reset();
    engine_->setTextures(nullptr);
    localisation_ = {};
    physics_.reset();
    engine_->setPreferences(nullptr);
    progress_ = {};
    preferences_.reset();
    GameServicesTrain::otherCopyOwnsFolder = false;
    folderLock_.reset();
    engine_->setAudio(nullptr);
    audio_.reset();
}

std::filesystem::path GameRuntime::defaultAssets() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = self.parent_path() / "assets";
        if (std::filesystem::exists(beside / "build.json")) return beside;
    }
    return FERROWICK_ASSET_DIR;
}
