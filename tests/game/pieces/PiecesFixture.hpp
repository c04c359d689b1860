#pragma once
// What the tests of the tapped pieces share: the train fixture (sounds read back by name, the game's
// templates, physics, trains laid in code) with the level's components, a camera looking down on the
// diorama, the GUI and its pictures, and taps made as the player makes them: a press and a release
// over the point of the screen where the piece's tap collider shows, found by the picker.

#include "../trains/TrainFixture.hpp"

#include "engine/gui/Gui.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/TextureStore.hpp"
#include "game/level/HighlightPlane.hpp"

#include <string>

class PiecesTest : public TrainTest {
protected:
    PiecesTest() {
        engine.setTextures(&textures);
        physics.installPicker();
        SoundManager* sound = engine.find("SoundManager")->getComponent<SoundManager>();
        for (const char* name :
             {"passenger_up", "passenger_full", "greenlight_clip", "click_rail", "Rail banco", "click_light",
              "click_barrier", "click_speedup", "click_station", "click_bank", "click_rocks"}) {
            NamedAudio entry;
            entry.name = name;
            entry.audio = std::make_shared<const fw::AudioClip>(name, std::vector<float>(100), 1000, 1);
            sound->soundEffects.push_back(entry);
        }
        WorldUpdater::tutorial_on = false;
        WorldUpdater::tutorial_text.clear();
    }
    ~PiecesTest() override {
        engine.clear();
        engine.setTextures(nullptr);
    }

    // A camera high above `over`, looking straight down, named as the pieces look for it.
    fw::Camera& camera(fw::Vec3 over = {0, 0, 0}, float height = 120) {
        fw::GameObject& object = engine.createObject("Main Camera");
        object.setTag("MainCamera");
        object.setPosition(over + fw::Vec3(0, height, 0));
        object.setEulerAngles({90, 0, 0});
        return object.addComponent<fw::Camera>();
    }
    // A piece from its template at `at` with a heading in degrees; it sets itself up next frame.
    fw::GameObject& piece(const std::string& templateName, const std::string& name, fw::Vec3 at,
                          float headingDegrees = 0) {
        fw::GameObject* object =
            engine.instantiate(templateName, at, fw::quatFromEuler({0, headingDegrees, 0}));
        EXPECT_NE(object, nullptr) << templateName;
        object->setName(name);
        return *object;
    }
    // A piece over three straights (a station, a bank) at the middle of a line along x that runs
    // on both sides of it, the level running for some seconds already.
    fw::GameObject& onALine(const std::string& templateName, const std::string& name) {
        camera({0, 0, 0});
        running(5);
        line(-12, -2);
        line(2, 6);
        return piece(templateName, name, {0, 0, 0});
    }
    // Taps `target` as the player does: where its tap collider (its own, else its first
    // descendant's) shows on the screen, through the picker. False if the picker finds something else.
    bool tap(fw::GameObject& target) {
        const fw::Collider* collider = target.getComponent<fw::Collider>();
        if (!collider) collider = target.getComponentInChildren<fw::Collider>();
        if (!collider) return false;
        const fw::Camera* cam = physics.tapCamera();
        if (!cam) return false;
        const fw::Vec4 world = collider->gameObject().localToWorld() * fw::Vec4(collider->shape().center, 1);
        const fw::Vec3 s = cam->worldToScreen(fw::Vec3(world), engine.screenWidth(), engine.screenHeight());
        const fw::Vec2 at(s.x, s.y);
        if (engine.pick(at) != &collider->gameObject()) return false;
        engine.input().pointerPressed(at);
        frame();
        engine.input().pointerReleased(at);
        frame();
        return true;
    }
    static HighlightPlane& plane(fw::GameObject& piece) {
        return *piece.findChild("hilight_plane")->getComponent<HighlightPlane>();
    }
    // The level as it is just after the player's start: state 1, game time running, the start
    // `sinceStart` seconds of real time ago.
    void running(float sinceStart = 1) {
        engine.time().setTimeScale(1);
        WorldUpdater::state = 1;
        WorldUpdater::start_time = static_cast<float>(engine.time().realtimeSinceStartup()) - sinceStart;
    }
    // Before the start: game time stopped, state 0.
    void waiting() {
        engine.time().setTimeScale(0);
        WorldUpdater::state = 0;
    }
    double gameTime() const { return engine.time().time(); }

    fw::TextureStore textures{engine.log()};
    fw::Gui gui{engine};
};
