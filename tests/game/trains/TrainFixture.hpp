#pragma once
// What the train tests share: the piece fixture (headless sound, sounds read back by name, a level
// that is running), the game's scene and template files with every component a vehicle needs, a
// physics world stepped in each fixed step, a fresh preference store for the achievements, and
// helpers to lay straights, ground and vehicles in code. One fixed step a frame, with a nominal
// frame step of exactly 0.02 s (a target of 50 frames per second), so a train at speed v moves
// 0.02 v a frame.

#include "../level/PieceFixture.hpp"

#include "engine/audio/AudioComponents.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneFiles.hpp"
#include "game/level/LevelComponents.hpp"
#include "game/progress/Logros.hpp"
#include "game/progress/PlayerPrefsCustom.hpp"
#include "game/scenery/SceneryComponents.hpp"
#include "game/services/ServicesComponents.hpp"
#include "game/track/Railway_1x1.hpp"
#include "game/track/SwitchComponents.hpp"
#include "game/track/TrackComponents.hpp"
#include "game/track/TrainMovement.hpp"
#include "game/track/TrainWheelsMove.hpp"
#include "game/track/ViasIndex.hpp"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

class TrainTest : public PieceTest {
protected:
    TrainTest() : files(FERROWICK_ASSET_DIR, registry) {
        ViasIndex::clearInstance();
        Logros::reset();
        fw::registerRenderComponents(registry);
        fw::registerAudioComponents(registry);
        fw::registerPhysicsComponents(registry);
        registerServicesComponents(registry);
        registerTrackComponents(registry);
        registerSwitchComponents(registry);
        registerLevelComponents(registry);
        registerSceneryComponents(registry);  // the models of pieces in their era
        engine.setSceneSource(&files);
        engine.setPhysics(&physics);
        engine.addFixedStepHook(physics.stepHook());

        folder = std::filesystem::temp_directory_path() /
                 ("ferrowick-trains-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        store = std::make_unique<fw::PreferenceStore>(folder / "preferences.sqlite", engine.log());
        attachment = PlayerPrefsCustom::attach(*store, engine.log(), folder);
    }
    ~TrainTest() override {
        engine.clear();
        ViasIndex::clearInstance();
        attachment = {};
        store.reset();
        PlayerPrefsCustom::reset();
        Logros::reset();
        std::filesystem::remove_all(folder);
    }

    // Removes everything laid so far (the sound service stays) and starts the level again, for the
    // next case of a table.
    void restart() {
        for (const auto& root : engine.activeScene().roots())
            if (root->name() != "SoundManager") root->destroy();
        frame();
        ViasIndex::clearInstance();
        WorldUpdater::resetSharedState(0, false, 0);
        WorldUpdater::state = 1;
        Logros::reset();
    }

    // A one-cell straight centred at `centre`, along x (heading 0) or z (90).
    Railway_1x1& straight(fw::Vec3 centre, float headingDegrees = 0) {
        fw::GameObject& object = engine.createObject("rail_" + std::to_string(pieces++));
        object.setTag("via");
        object.setPosition(centre);
        object.setEulerAngles({0, headingDegrees, 0});
        return object.addComponent<Railway_1x1>();
    }
    // Straights along x at z, from cell x0 to cell x1 (both included).
    void line(int x0, int x1, float z = 0) {
        for (int x = x0; x <= x1; ++x) straight({5.0f * x, 0, z});
    }
    // Solid ground 0.7 below the rails, as in the track scenes.
    void ground() {
        fw::GameObject& object = engine.createObject("ground");
        object.setPosition({0, 3.7f, 0});
        object.setLocalScale({400, 1, 400});
        fw::BoxCollider& box = object.addComponent<fw::BoxCollider>();
        box.center = {0, -0.5f, 0};
    }
    // A vehicle from its template at rail height, running towards `direction` degrees (0 is +x, 90
    // is +z), of colour `color`. It starts at the next frame.
    TrainMovement& vehicle(const std::string& templateName, const std::string& name, fw::Vec3 at,
                           float direction = 0, int color = 0) {
        fw::GameObject* object = engine.instantiate(templateName);
        EXPECT_NE(object, nullptr) << templateName;
        object->setName(name);
        object->setPosition({at.x, 4.4f, at.z});
        object->setEulerAngles({270, 90 - direction, 0});
        TrainMovement& train = *object->getComponent<TrainMovement>();
        train.color = color;
        return train;
    }

    // Frames until `done` holds or `limit` frames have run; the number run.
    template <class Done>
    int runUntil(Done done, int limit) {
        int n = 0;
        while (!done() && n < limit) {
            frame();
            ++n;
        }
        return n;
    }
    bool granted(const std::string& key) const {
        for (const std::string& k : Logros::granted)
            if (k == key) return true;
        return false;
    }
    static bool shown(const TrainMovement& train, const char* child) {
        const fw::GameObject* object = train.gameObject().findChild(child);
        return object && object->activeSelf();
    }

    fw::ComponentRegistry registry;
    fw::SceneFiles files;
    fw::PhysicsWorld physics{engine};
    std::filesystem::path folder;
    std::unique_ptr<fw::PreferenceStore> store;
    PlayerPrefsCustom::Attachment attachment;
    int pieces = 0;
};
