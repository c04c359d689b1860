// Map stations dressed by stored progress, a tap starting an open level, the traffic light, the
// follow camera and the clouds.

#include "engine/core/Engine.hpp"
#include "engine/gui/UiButton.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "game/mapmenu/CameraFollow2.hpp"
#include "game/mapmenu/CloudMove.hpp"
#include "game/mapmenu/LevelStation.hpp"
#include "game/mapmenu/MapMenuButton.hpp"
#include "game/progress/LevelSelection.hpp"
#include "game/progress/PlayerPrefsCustom.hpp"
#include "game/services/LocaleManager.hpp"
#include "game/track/Railway_1x1.hpp"

#include "../ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Builds stations by hand in a bare engine, with progress kept in a real preference store in a
// scratch folder. LevelSelection, LocaleManager and PlayerPrefsCustom hold static state that
// outlives a test, so the fixture resets them around each one.
class MapStation : public ::testing::Test {
protected:
    std::filesystem::path folder = scratchFolder("mapmenu");
    fw::Engine engine;
    // Declared after the engine and therefore destroyed before it, which is why the destructor
    // takes the store out of the engine first.
    std::unique_ptr<fw::PreferenceStore> store;
    PlayerPrefsCustom::Attachment attachment;

    MapStation() {
        engine.log().setEcho(false);
        store = std::make_unique<fw::PreferenceStore>(folder / "prefs.sqlite", engine.log());
        engine.setPreferences(store.get());
        attachment = PlayerPrefsCustom::attach(*store, engine.log(), folder);
        LevelSelection::reset();
        LocaleManager::reset();
        // A table with just the one text a station needs. The text is the bare placeholder, so the
        // label shows the plain number.
        LocaleManager::loadTSVLocale("en", "KEY\ten\nSTARS_NEEDED_2\t[stars]\n", false);
    }
    // The objects go first, while the store and the attachment are still in place. The attachment
    // is released next, and the engine lets go of the store last, before the members themselves
    // are destroyed.
    ~MapStation() override {
        LocaleManager::reset();
        engine.clear();
        attachment = {};
        PlayerPrefsCustom::reset();
        LevelSelection::reset();
        engine.setPreferences(nullptr);
    }

    // `position` counts from 1, unlike the `level` of a station. The value is the number of stars
    // plus one: 1 is complete without stars, 4 is complete with three, and a missing key means not
    // complete.
    void complete(int world, int position, int value) {
        store->setInt("LevelComplete_" + std::to_string(world) + "_" + std::to_string(position), value);
    }

    fw::GameObject& part(fw::GameObject& parent, const std::string& name) {
        fw::GameObject& o = engine.createObject(name);
        o.setParent(&parent);
        return o;
    }

    // A station as the map's template builds it, for 0-based `level` of `world`.
    LevelStation& station(int world, int level) {
        fw::GameObject& root = engine.createObject("station");
        // Kept inactive while it is put together, so that the components wake with their fields
        // and references already set.
        root.setActive(false);
        LevelStation& s = root.addComponent<LevelStation>();
        s.world = world;
        s.level = level;
        fw::GameObject& glow = part(root, "glow");
        s.highlight = &glow.addComponent<HighlightSelect>();
        s.highlight->obj = &glow.addComponent<fw::MeshRenderer>();
        s.station = &part(root, "model").addComponent<fw::MeshRenderer>();
        s.material_active.setColor("_Color", {1, 0.7f, 0.5f, 1});
        s.material_locked.setColor("_Color", {0.7f, 0.7f, 0.6f, 1});
        s.material_complete.setColor("_Color", {0.4f, 0.7f, 0.3f, 1});
        s.panel_complete = &part(root, "panel_complete");
        s.panel_locked = &part(root, "panel_locked");
        s.panel_required_stars = &part(root, "panel_required_stars");
        s.num_requireds = &part(*s.panel_required_stars, "num").addComponent<fw::TextLabel>();
        for (int i = 0; i < 3; ++i) s.stars.push_back(&part(root, "star" + std::to_string(i + 1)));
        s.flag = &part(root, "flag");
        fw::GameObject& light = part(root, "semaforo");
        SemaforoSwitcher& semaforo = light.addComponent<SemaforoSwitcher>();
        semaforo.semaforoRojo = "Textures/semaforo_rojo";
        semaforo.semaforoVerde = "Textures/semaforo_verde";
        semaforo.semaforo = &part(light, "face").addComponent<fw::MeshRenderer>();
        fw::GameObject& flare = part(light, "flare");
        // The height 7.5 is the resting point from which the light moves the flare up or down; x
        // and z are there to show that they stay as they are.
        flare.setPosition({3, 7.5f, 4});
        semaforo.light_flare = &flare.addComponent<fw::MeshRenderer>();
        s.semaforo = &semaforo;
        for (int i = 0; i < 2; ++i) s.vias.push_back(&part(root, "via").addComponent<Railway_1x1>());
        root.setActive(true);
        // One frame lets the station and its light apply their look before a test reads it.
        engine.frame(1.0 / 30);
        return s;
    }

    // Reads the object's own switch, whatever the state of its parents.
    static bool shown(const fw::Ref<fw::GameObject>& o) { return o->activeSelf(); }
    static int starsShown(const LevelStation& s) {
        int n = 0;
        for (const auto& star : s.stars) n += shown(star);
        return n;
    }
};

// A station is complete if its own position has a value. Otherwise it is active when the previous
// position is complete and the stars suffice, and locked when either is missing. With values 4, 4,
// 4, 3, 3 the stars are 3 + 3 + 3 + 2 + 2 = 13, enough for the 12 that position 6 needs; five
// values of 3 give 10.
TEST_F(MapStation, EveryStateHasItsLook) {
    struct Case {
        const char* what;
        int level;              // 0-based, world 0
        std::vector<int> done;  // stored values of positions 1..
        const char* look;       // "active", "locked" or "complete"
        bool requirement;
        std::string required;
        int stars;
        bool green;
    } cases[] = {
        {"the first station is always open", 0, {}, "active", false, "", 0, false},
        {"previous not complete", 1, {}, "locked", false, "", 0, false},
        {"previous complete, no stars needed", 1, {2}, "active", false, "", 0, false},
        // Position 6 needs 12 stars: five levels at 2 stars each make 10.
        {"previous complete, too few stars", 5, {3, 3, 3, 3, 3}, "locked", true, "12", 0, false},
        {"previous complete, enough stars", 5, {4, 4, 4, 3, 3}, "active", false, "", 0, false},
        {"complete with 0 stars", 0, {1}, "complete", false, "", 0, true},
        {"complete with 2 stars", 0, {3}, "complete", false, "", 2, true},
        {"complete with 3 stars", 0, {4}, "complete", false, "", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the station and the progress of the previous case, since engine and store are
        // shared by the whole loop.
        engine.clear();
        store->deleteAll();
        // The list counts from 0 and stored positions from 1, so done[0] belongs to position 1.
        for (std::size_t p = 0; p < c.done.size(); ++p) complete(0, static_cast<int>(p) + 1, c.done[p]);
        LevelStation& s = station(0, c.level);
        const std::string look = c.look;
        const fw::Material& expected = look == "active"   ? s.material_active
                                       : look == "locked" ? s.material_locked
                                                          : s.material_complete;
        EXPECT_EQ(s.station->material.color(), expected.color());
        EXPECT_EQ(shown(s.panel_locked), look == "locked");
        EXPECT_EQ(shown(s.panel_complete), look == "complete");
        EXPECT_EQ(shown(s.flag), look == "complete");
        // The star requirement is checked for locked stations alone, and below, the stars for
        // complete ones: in the other looks the test makes no claim about them.
        if (look == "locked") {
            EXPECT_EQ(shown(s.panel_required_stars), c.requirement);
        }
        if (c.requirement) {
            EXPECT_EQ(s.num_requireds->text, c.required);
        }
        if (look == "complete") {
            EXPECT_EQ(starsShown(s), c.stars);
        }
        const fw::Color glow = s.highlight->obj->material.color("_TintColor");
        // The glow has two colours for three looks: a complete station glows like an active one.
        EXPECT_EQ(glow, look == "locked" ? s.highlight->locked_color : s.highlight->active_color);
        const SemaforoSwitcher& light = *s.semaforo;
        // Green means complete. A station that is open but not yet finished still shows red.
        EXPECT_EQ(light.semaforo->material.texture("_MainTex"),
                  c.green ? "Textures/semaforo_verde" : "Textures/semaforo_rojo");
        EXPECT_EQ(light.light_flare->material.color("_TintColor"),
                  c.green ? fw::Color(0, 1, 0, 1) : fw::Color(1, 0, 0, 1));
        // The flare moves from its start at 7.5: up 1.3 to 8.8 for green, down 1.1 to 6.4 for red.
        EXPECT_FLOAT_EQ(light.light_flare->gameObject().position().y, c.green ? 8.8f : 6.4f);
        EXPECT_FLOAT_EQ(light.light_flare->gameObject().position().x, 3) << "only the height moves";
        // The start height is remembered unchanged, although the flare itself has moved.
        EXPECT_FLOAT_EQ(light.light_start_pos, 7.5f);
        // The rails of the station brake as long as the light is red.
        for (const auto& via : s.vias) EXPECT_EQ(static_cast<Railway_1x1&>(*via).frenando, !c.green);
    }
}

// A station opens on the position before its own: level 2 counts from 0, so it is position 3 and
// needs position 2. The first level of world 1 needs position 24 of world 0, and 23 is not enough.
// In the last case position 5 adds no stars, but four levels with three stars each make the 12
// required.
TEST_F(MapStation, ATapStartsAnOpenLevelAndNothingElse) {
    struct Case {
        int world, level;
        std::vector<std::pair<std::string, int>> stored;
        std::string scene;  // "" = nothing happens
    } cases[] = {
        {0, 0, {}, "level_industrial_01"},
        {0, 2, {{"LevelComplete_0_2", 1}}, "level_industrial_04"},
        {0, 2, {}, ""},
        {0, 5, {{"LevelComplete_0_5", 4}}, ""},  // complete before, but 3 stars of 12
        {1, 0, {{"LevelComplete_0_24", 1}}, "level_farwest_01"},
        {1, 0, {{"LevelComplete_0_23", 4}}, ""},
        {2,
         5,
         {{"LevelComplete_2_5", 1},
          {"LevelComplete_2_1", 4},
          {"LevelComplete_2_2", 4},
          {"LevelComplete_2_3", 4},
          {"LevelComplete_2_4", 4}},
         "level_modern_06"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world << "/" << c.level);
        engine.clear();
        store->deleteAll();
        for (const auto& [key, value] : c.stored) store->setInt(key, value);
        // Values that none of the cases selects, so an ignored tap can be told from one that wrote
        // the selection.
        LevelSelection::currentWorld = 6;
        LevelSelection::currentLevel = 9;
        LevelStation& s = station(c.world, c.level);
        // Counted after the station is built, so the difference is due to the tap alone.
        const std::size_t loads = engine.sceneLoadRequests().size();
        s.onTapReleased();
        if (c.scene.empty()) {
            EXPECT_EQ(engine.sceneLoadRequests().size(), loads);
            EXPECT_EQ(LevelSelection::currentWorld, 6);
            EXPECT_EQ(LevelSelection::currentLevel, 9);
        } else {
            ASSERT_EQ(engine.sceneLoadRequests().size(), loads + 1);
            EXPECT_EQ(engine.sceneLoadRequests().back(), c.scene);
            EXPECT_EQ(LevelSelection::currentWorld, c.world);
            // The selection counts levels from 1 and the station from 0.
            EXPECT_EQ(LevelSelection::currentLevel, c.level + 1);
        }
    }
}

TEST_F(MapStation, TheStarRequirementIsTranslated) {
    // Loaded before the station is built, because the label gets its text when the station is
    // dressed. The number takes the place of [stars] and the rest of the text stays.
    LocaleManager::loadTSVLocale("en", "KEY\ten\nSTARS_NEEDED_2\t[stars] stars\n", false);
    // Completes position 11 without stars, so the station at position 12 is held back by its star
    // requirement and not by its predecessor.
    complete(0, 11, 1);
    LevelStation& s = station(0, 11);
    EXPECT_EQ(s.num_requireds->text, "28 stars");
}

TEST_F(MapStation, TheCameraKeepsItsOffsetFromTheAnchor) {
    fw::GameObject& anchor = engine.createObject("anchor");
    anchor.setPosition({10, 0, 5});
    fw::GameObject& camera = engine.createObject("camera");
    camera.setPosition({10, 40, -20});
    camera.addComponent<CameraFollow2>().anchor = &anchor;
    // The offset is taken on the first frame, as camera minus anchor: (10 - 10, 40 - 0, -20 - 5) =
    // (0, 40, -25). Both must be in position before it runs.
    engine.frame(1.0 / 30);
    EXPECT_EQ(camera.getComponent<CameraFollow2>()->offset, fw::Vec3(0, 40, -25));
    anchor.setPosition({30, 2, 5});
    engine.frame(1.0 / 30);
    // The new anchor plus the offset: (30 + 0, 2 + 40, 5 - 25).
    EXPECT_EQ(camera.position(), fw::Vec3(30, 42, -20));
}

TEST_F(MapStation, CloudsStartInTheirBoxAndWrapAroundAlongX) {
    // A fixed seed gives the clouds the same places and speeds on each run.
    engine.random().reseed(7);
    std::vector<CloudMove*> clouds;
    for (int i = 0; i < 20; ++i) {
        CloudMove& c = engine.createObject("cloud").addComponent<CloudMove>();
        c.speed = 10;
        c.speed_variation = 0.5f;
        c.minx = -50;
        c.maxx = 50;
        c.miny = 20;
        c.maxy = 30;
        c.minz = 0;
        c.maxz = 100;
        clouds.push_back(&c);
    }
    engine.frame(1.0 / 30);
    for (CloudMove* c : clouds) {
        const fw::Vec3 p = c->gameObject().position();
        // The variation is a fraction of the speed: 10 with 0.5 gives 5 to 15. The drawn value
        // replaces `speed` itself.
        EXPECT_GE(c->speed, 5);
        EXPECT_LE(c->speed, 15);
        EXPECT_GE(p.y, 20);
        EXPECT_LE(p.y, 30);
        EXPECT_GE(p.z, 0);
        EXPECT_LE(p.z, 100);
        // The clouds have already moved for one frame, so x may pass maxx by one step of the
        // fastest cloud: 15 / 30 = 0.5.
        EXPECT_LE(p.x, 50 + 15.0 / 30);
    }
    CloudMove& one = *clouds[0];
    // Close enough to the edge for the slowest cloud: at speed 5 a frame adds about 0.17, which
    // takes 49.9 past 50.
    one.gameObject().setPosition({49.9f, 25, 10});
    engine.frame(1.0 / 30);
    // The cloud lands exactly on minx, without carrying over the distance past the edge, and keeps
    // its y and z.
    EXPECT_EQ(one.gameObject().position(), fw::Vec3(-50, 25, 10)) << "past maxx it starts again at minx";
    engine.frame(1.0 / 30);
    EXPECT_NEAR(one.gameObject().position().x, -50 + one.speed / 30, 1e-4);
}

TEST_F(MapStation, TheSettingsButtonOpensTheMapAndTheBackKeyLeavesIt) {
    fw::GameObject& o = engine.createObject("mapButton");
    // Inactive until the button is present and the scene name is set, so MapMenuButton wakes with
    // both in place.
    o.setActive(false);
    fw::UiButton& button = o.addComponent<fw::UiButton>();
    o.addComponent<MapMenuButton>().scene = "map_world0";
    o.setActive(true);
    button.click();
    engine.frame(1.0 / 30);
    ASSERT_FALSE(engine.sceneLoadRequests().empty());
    EXPECT_EQ(engine.sceneLoadRequests().back(), "map_world0");

    engine.createObject("back").addComponent<MapBack>();
    // A frame for MapBack to start before the key goes down.
    engine.frame(1.0 / 30);
    // The button's own request is already in the list, so the key is judged by what it adds. Press
    // and release take a frame each and together must ask for one load.
    const std::size_t loads = engine.sceneLoadRequests().size();
    engine.input().keyPressed("escape");
    engine.frame(1.0 / 30);
    engine.input().keyReleased("escape");
    engine.frame(1.0 / 30);
    ASSERT_EQ(engine.sceneLoadRequests().size(), loads + 1);
    EXPECT_EQ(engine.sceneLoadRequests().back(), "intro_level");
}

}  // namespace
