#pragma once
// What the vehicle tests share: the game as it runs a level, headless. An engine with the physics
// world and the headless sound backend plugged in as the program does it, a preference store in a
// scratch folder (achievements are granted through it), the game's own templates, and fixture
// scenes of this folder laid out with them (a scratch asset folder whose prefabs are the game's and
// whose scenes are the fixtures). The registry and achievements are forgotten between tests.

#include "engine/audio/AudioComponents.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Engine.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneFiles.hpp"
#include "game/level/LevelComponents.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/progress/Logros.hpp"
#include "game/progress/PlayerPrefsCustom.hpp"
#include "game/services/ServicesComponents.hpp"
#include "game/services/SoundManager.hpp"
#include "game/track/TrackComponents.hpp"
#include "game/track/ViasIndex.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

inline std::filesystem::path vehicleScratch() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    return std::filesystem::temp_directory_path() /
           ("ferrowick-vehicles-" + std::to_string(::getpid()) + "-" + name);
}

// The scratch folders: made before anything that reads them.
struct VehicleFolders {
    VehicleFolders() : root(vehicleScratch()) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "assets");
        std::filesystem::create_directories(root / "data");
        const std::filesystem::path fixtures = std::filesystem::path(FERROWICK_TEST_DIR) / "fixtures";
        std::filesystem::create_directory_symlink(std::filesystem::path(FERROWICK_ASSET_DIR) / "prefabs",
                                                  root / "assets" / "prefabs");
        std::filesystem::create_directory_symlink(fixtures / "scenes", root / "assets" / "scenes");
        std::filesystem::copy_file(fixtures / "build.json", root / "assets" / "build.json");
    }
    ~VehicleFolders() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::filesystem::path root;
};

class VehicleTest : public ::testing::Test {
protected:
    // One fixed step a frame, and a smoothed step of exactly 0.02 s.
    static constexpr double kStep = 0.02;

    VehicleTest()
        : files(folders.root / "assets", registry()),
          store(folders.root / "data" / "preferences.sqlite", engine.log()),
          progress(PlayerPrefsCustom::attach(store, engine.log(), folders.root / "data")) {
        ViasIndex::clearInstance();
        Logros::reset();
        SoundManager::reset();
        // A level that is running, with nothing counted yet.
        WorldUpdater::resetSharedState(0, false, 0);
        WorldUpdater::state = 1;
        engine.log().setEcho(false);
        engine.setSceneSource(&files);
        engine.setPreferences(&store);
        engine.setPhysics(&world);
        engine.addFixedStepHook(world.stepHook());
        audio.clips().setRoots({FERROWICK_GENERATED_DIR, FERROWICK_ASSET_DIR});
        audio.setClock([this] { return engine.time().realtimeSinceStartup(); });
        audio.setRecording(true);
        engine.setAudio(&audio);
    }
    ~VehicleTest() override {
        engine.clear();
        engine.setAudio(nullptr);
        engine.setPhysics(nullptr);
        engine.setPreferences(nullptr);
        ViasIndex::clearInstance();
        Logros::reset();
        SoundManager::reset();
    }

    static fw::ComponentRegistry& registry() {
        static fw::ComponentRegistry r = [] {
            fw::ComponentRegistry made;
            fw::registerRenderComponents(made);
            fw::registerPhysicsComponents(made);
            fw::registerAudioComponents(made);
            registerTrackComponents(made);
            registerLevelComponents(made);
            registerServicesComponents(made);
            return made;
        }();
        return r;
    }

    void load(const char* scene) { ASSERT_TRUE(engine.loadSceneNow(scene)) << scene; }
    void frame() {
        engine.frame(kStep);
        audio.update(kStep);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    void run(double seconds) { frames(static_cast<int>(std::lround(seconds / kStep))); }

    fw::GameObject& object(const std::string& path) {
        fw::GameObject* found = engine.find(path);
        EXPECT_NE(found, nullptr) << path;
        if (!found) throw std::runtime_error("no object " + path);
        return *found;
    }
    bool granted(const std::string& key) const {
        return std::find(Logros::granted.begin(), Logros::granted.end(), key) != Logros::granted.end();
    }
    // How many times a clip has been started, and by which object, so far.
    int played(const std::string& clip, const std::string& owner = "") const {
        int n = 0;
        for (const fw::SoundStart& s : audio.soundsStarted())
            n += s.clip == clip && (owner.empty() || s.owner == owner);
        return n;
    }

    VehicleFolders folders;
    fw::Engine engine;
    fw::SceneFiles files;
    fw::PreferenceStore store;
    PlayerPrefsCustom::Attachment progress;
    fw::PhysicsWorld world{engine};
    fw::AudioEngine audio{engine.log(), fw::AudioBackend::Headless};
};
