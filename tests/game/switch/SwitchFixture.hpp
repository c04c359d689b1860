#pragma once
// What the switch tests share: the piece fixture (sounds by name, a running level) with the game's
// scene and template files, a registry emptied for each test, and helpers to lay switches, levers,
// straights and bogies in code.

#include "../level/PieceFixture.hpp"

#include "engine/audio/AudioComponents.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/render/Animation.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneFiles.hpp"
#include "game/level/HighlightPlane.hpp"
#include "game/level/LevelComponents.hpp"
#include "game/scenery/SceneryComponents.hpp"
#include "game/track/Railway_1x1.hpp"
#include "game/track/Railway_2x2_bifurc.hpp"
#include "game/track/SwitchComponents.hpp"
#include "game/track/TrackComponents.hpp"
#include "game/track/TrainWheelsMove.hpp"
#include "game/track/ViasIndex.hpp"

#include <string>

class SwitchTest : public PieceTest {
protected:
    SwitchTest() : files(FERROWICK_ASSET_DIR, registry) {
        ViasIndex::clearInstance();
        fw::registerRenderComponents(registry);
        fw::registerAudioComponents(registry);
        fw::registerPhysicsComponents(registry);  // the switch's tap collider
        registerTrackComponents(registry);
        registerSwitchComponents(registry);
        registerLevelComponents(registry);
        registerSceneryComponents(registry);  // the lever's model
        engine.setSceneSource(&files);
    }
    ~SwitchTest() override {
        engine.clear();
        ViasIndex::clearInstance();
    }

    // A switch of layout `tipo` from its template, at `corner` with a heading in degrees; it sets
    // itself up and registers at the next frame.
    Railway_2x2_bifurc& laySwitch(int tipo, fw::Vec3 corner, float headingDegrees = 0) {
        fw::GameObject* root = engine.instantiate("Railway_2x2_bifurc_" + std::to_string(tipo), corner,
                                                  fw::quatFromEuler({0, headingDegrees, 0}));
        EXPECT_NE(root, nullptr);
        return *root->findChild("Railway_2x2_bifurc")->getComponent<Railway_2x2_bifurc>();
    }
    // The lever template, given to `piece` as its lever.
    fw::Animation& layLever(Railway_2x2_bifurc& piece) {
        fw::GameObject* lever = engine.instantiate("Agulles", fw::Vec3(0, 0, -10), fw::Quat(1, 0, 0, 0));
        EXPECT_NE(lever, nullptr);
        piece.setPalanca(lever);
        return *lever->getComponent<fw::Animation>();
    }
    Railway_1x1& layStraight(const std::string& name, fw::Vec3 position, float headingDegrees = 0) {
        fw::GameObject& object = engine.createObject(name);
        object.setPosition(position);
        object.setEulerAngles({0, headingDegrees, 0});
        return object.addComponent<Railway_1x1>();
    }
    // A bogie object tagged as the pieces expect; `tipo_rueda` 0 is a front bogie.
    TrainWheelsMove& bogie(const std::string& name, fw::Vec3 position, int tipo_rueda = 0) {
        fw::GameObject& object = engine.createObject(name);
        object.setTag("trainpoint");
        object.setPosition(position);
        TrainWheelsMove& wheels = object.addComponent<TrainWheelsMove>();
        wheels.tipo_rueda = tipo_rueda;
        return wheels;
    }

    static fw::Animation& blades(Railway_2x2_bifurc& piece) {
        return *piece.gameObject().parent()->getComponent<fw::Animation>();
    }
    static HighlightPlane& plane(Railway_2x2_bifurc& piece) { return *piece.high; }

    fw::ComponentRegistry registry;
    fw::SceneFiles files;
};
