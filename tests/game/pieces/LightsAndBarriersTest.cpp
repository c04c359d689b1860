// Traffic lights, level crossings, speed-up pads and switch levers, tapped through the picker: what
// each accepts and counts, how long it holds, the blink of its plane, and the tap guard.

#include "PiecesFixture.hpp"

#include "engine/render/Animation.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/level/Agulles.hpp"
#include "game/level/Barrier.hpp"
#include "game/level/BifurcClicker.hpp"
#include "game/level/Semaforo.hpp"
#include "game/level/SemaforoClicker.hpp"
#include "game/level/Speedup.hpp"
#include "game/level/Speedup_indicator.hpp"
#include "game/track/Railway_2x2_bifurc.hpp"
#include "game/track/Road_01.hpp"

#include <algorithm>
#include <cmath>

namespace {

class LightTest : public PiecesTest {
protected:
    // Two tracks along x (z 0 and z -20), a light holding the straight at x 0 of each, and a
    // locomotive on each running towards it.
    LightTest() {
        camera({0, 0, -10});
        for (float z : {0.0f, -20.0f}) {
            line(-8, -1, z);
            line(1, 4, z);
        }
        // The held ones from the game's template, with their tap collider.
        held1 = piece("Railway_1x1", "held_1", {0, 0, 0}).getComponent<Railway_1x1>();
        held2 = piece("Railway_1x1", "held_2", {0, 0, -20}).getComponent<Railway_1x1>();
        light = &piece("Semaforo", "light", {2.5f, 0, -10});
        semaforo = light->findChild("Traffic_light_01")->getComponent<Semaforo>();
        semaforo->tramo1 = &held1->gameObject();
        semaforo->tramo2 = &held2->gameObject();
        frame();
    }
    Railway_1x1* held1 = nullptr;
    Railway_1x1* held2 = nullptr;
    fw::GameObject* light = nullptr;
    Semaforo* semaforo = nullptr;
};

TEST_F(LightTest, AGreenLightTappedCountsOneAndHoldsBothPiecesForFiveSecondsRefusingASecondTap) {
    running();
    ASSERT_EQ(held1->semaf.get(), semaforo);
    ASSERT_EQ(held2->semaf.get(), semaforo);
    ASSERT_TRUE(tap(*light));
    EXPECT_EQ(WorldUpdater::num_clicks, 1);
    EXPECT_EQ(semaforo->estado, semaforo->SEMAFORO_ROJO);
    EXPECT_TRUE(held1->frenando);
    EXPECT_TRUE(held2->frenando);
    EXPECT_EQ(played("click_light"), 1);
    const double redAt = engine.time().fixedTime();

    // A second tap within the five seconds, on the tap area or on a held straight: refused, not counted.
    frames(50);
    const int errors = played("error");
    ASSERT_TRUE(tap(*light));
    ASSERT_TRUE(tap(held2->gameObject()));
    EXPECT_EQ(WorldUpdater::num_clicks, 1);
    EXPECT_EQ(played("error"), errors + 2);

    // Green again after 5 s of physics steps: 250 of them.
    runUntil([&] { return semaforo->estado == semaforo->SEMAFORO_VERDE; }, 400);
    EXPECT_NEAR(engine.time().fixedTime() - redAt, 5.0, 0.021);
    EXPECT_FALSE(held1->frenando);
    EXPECT_FALSE(held2->frenando);
    EXPECT_EQ(played("greenlight_clip"), 1);
    EXPECT_TRUE(plane(*light).is_enabled);
    // Flare back down and green.
    fw::GameObject* flare = light->findChild("Traffic_light_01/light_flare");
    EXPECT_NEAR(flare->position().y, semaforo->light_start_pos, 1e-4);
}

TEST_F(LightTest, TrainsReachingARedLightWaitThereAndGoOnWhenItTurnsGreen) {
    running();
    TrainMovement& first = vehicle("locomotive", "first", {-15, 0, 0}, 0, 1);
    TrainMovement& second = vehicle("locomotive", "second", {-15, 0, -20}, 0, 1);
    frame();
    ASSERT_TRUE(tap(*light));
    // Both come to rest and wait (a controlled stop is no wrong destination).
    runUntil([&] { return semaforo->time_remaining < 0.1f; }, 400);
    EXPECT_EQ(first.vel_act, 0);
    EXPECT_EQ(second.vel_act, 0);
    EXPECT_FALSE(first.finalizado);
    EXPECT_EQ(WorldUpdater::error_cause, "");
    const int departures = played("tren_arranca");
    frames(30);
    EXPECT_GT(first.vel_act, 0);
    EXPECT_GT(second.vel_act, 0);
    // Each pulls away with its departure sound again (within the second it may wait).
    frames(30);
    EXPECT_EQ(played("tren_arranca") - departures, 2);
}

TEST_F(LightTest, ThePlaneIsGreyAboveThreeSecondsThenBlinksEveryPointTwoAndInTheLastTwoEveryPointOne) {
    running();
    semaforo->changeSemaforo();
    HighlightPlane& high = plane(*light);
    // One entry per physics step: the time left before it, and the plane after it.
    struct Step {
        float before;
        bool enabled;
    };
    std::vector<Step> steps;
    while (semaforo->estado == semaforo->SEMAFORO_ROJO) {
        const float before = semaforo->time_remaining;
        frame();
        if (semaforo->estado == semaforo->SEMAFORO_ROJO) steps.push_back({before, high.is_enabled});
    }
    // Lengths of the runs of one state, in steps, within a band of time left.
    const auto runs = [&](float from, float to) {
        std::vector<int> lengths;
        bool last = false;
        for (const Step& s : steps) {
            if (s.before >= from || s.before < to) continue;
            if (lengths.empty() || s.enabled != last) lengths.push_back(0);
            ++lengths.back();
            last = s.enabled;
        }
        return lengths;
    };
    for (const Step& s : steps) {
        if (s.before >= 3.01f) {
            EXPECT_FALSE(s.enabled) << s.before;
        }
    }
    // Between 2.9 and 2.1 s left, runs of 10 steps (0.2 s); between 1.9 and 0.1, runs of 5 (0.1 s).
    const std::vector<int> slow = runs(2.9f, 2.1f), fast = runs(1.9f, 0.1f);
    ASSERT_GE(slow.size(), 4u);
    for (std::size_t i = 1; i + 1 < slow.size(); ++i) EXPECT_EQ(slow[i], 10) << i;
    ASSERT_GE(fast.size(), 16u);
    for (std::size_t i = 1; i + 1 < fast.size(); ++i) EXPECT_EQ(fast[i], 5) << i;
}

// A refused tap on the tap area answers as every refused tap does: the plane flashes red and the
// sound "error" plays; nothing is counted.
TEST_F(LightTest, TheGuardedTapAreaRefusesTapsJustAfterTheStartOrWhilePausedAndTheStraightDoesNot) {
    struct Case {
        const char* what;
        int state;  // 0 before the start, 1 running, 2 paused
        float sinceStart;
        bool accepted;
    } cases[] = {
        {"before the start", 0, 5, false},
        {"0.05 s after the start", 1, 0.05f, false},
        {"paused", 2, 5, false},
        {"running", 1, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        semaforo->estado = semaforo->SEMAFORO_VERDE;
        semaforo->time_remaining = 0;
        WorldUpdater::num_clicks = 0;
        running(c.sinceStart - 0.04f);  // the tap arrives two frames later
        if (c.state == 0) waiting();
        if (c.state == 2) {
            engine.time().setTimeScale(0);
            WorldUpdater::state = 2;
        }
        HighlightPlane& high = plane(*light);
        high.animacion = false;
        const int errors = played("error");
        ASSERT_TRUE(tap(*light));
        EXPECT_EQ(WorldUpdater::num_clicks, c.accepted ? 1 : 0);
        EXPECT_EQ(played("error"), errors + (c.accepted ? 0 : 1));
        EXPECT_TRUE(high.animacion) << "no flash";
        const fw::Color flash = c.accepted ? fw::Color{1, 1, 1, 1} : fw::Color{1, 0, 0, 1};
        EXPECT_EQ(high.hightlight_color.r, flash.r);
        EXPECT_EQ(high.hightlight_color.g, flash.g);
        EXPECT_EQ(high.hightlight_color.b, flash.b);
        // And it fades in its 0.2 s whether game time runs or not.
        frames(12);
        EXPECT_FALSE(high.animacion) << "the flash still stands";
        // The light's own straight takes the same tap unguarded.
        semaforo->estado = semaforo->SEMAFORO_VERDE;
        WorldUpdater::num_clicks = 0;
        running();
        ASSERT_TRUE(tap(held1->gameObject()));
        EXPECT_EQ(WorldUpdater::num_clicks, 1);
    }
}

class BarrierTest : public PiecesTest {
protected:
    BarrierTest() {
        camera({0, 0, 0});
        road = &piece("Road_01", "road", {0, 0, 0}, 90);
        crossing = &piece("Barrier", "crossing", {0, 0, 0}, 90);
        barrier = crossing->getComponent<Barrier>();
        barrier->tramo1 = road;
        frame();
    }
    fw::Animation* arm(const char* path) { return crossing->findChild(path)->getComponent<fw::Animation>(); }
    fw::GameObject* road = nullptr;
    fw::GameObject* crossing = nullptr;
    Barrier* barrier = nullptr;
};

TEST_F(BarrierTest, ABarrierTappedBeforeTheStartClosesAtOnceAndReopensFiveSecondsAfterTheStart) {
    waiting();
    ASSERT_TRUE(tap(*crossing));
    EXPECT_EQ(WorldUpdater::num_clicks, 1);
    EXPECT_EQ(barrier->estado, barrier->BARRIER_CLOSED);
    EXPECT_TRUE(road->getComponent<Road_01>()->frenando);
    EXPECT_TRUE(arm("dummy_01/barrier")->isPlaying("barrier_down"));
    EXPECT_TRUE(arm("dummy_02/barrier")->isPlaying("barrier_down"));
    frames(200);  // four seconds of waiting: no physics steps, still closed
    EXPECT_FLOAT_EQ(barrier->time_remaining, 5);
    ASSERT_TRUE(tap(*crossing));  // closed: refused
    EXPECT_EQ(WorldUpdater::num_clicks, 1);

    running();
    const double startedAt = gameTime();
    runUntil([&] { return barrier->estado == barrier->BARRIER_OPEN; }, 400);
    EXPECT_NEAR(gameTime() - startedAt, 5.0, 0.021);
    EXPECT_FALSE(road->getComponent<Road_01>()->frenando);
    EXPECT_EQ(played("click_rail"), 1);
    EXPECT_TRUE(arm("dummy_01/barrier")->isPlaying("barrier_up"));
}

TEST_F(PiecesTest, ASpeedUpIsRefusedEmptyAndCountedWithATrainOnItUntilATrainVehicleLeaves) {
    camera({0, 0, 0});
    running();
    line(-12, -1);  // the pad is two straights, cells 0 and 1
    line(2, 10);
    fw::GameObject& pad = piece("Speedup", "pad", {2.5f, 0, 0});
    Speedup& speedup = *pad.getComponent<Speedup>();
    frame();
    ASSERT_EQ(speedup.vias.size(), 2u);
    EXPECT_FALSE(plane(pad).is_enabled);

    ASSERT_TRUE(tap(pad));
    EXPECT_EQ(WorldUpdater::num_clicks, 0);
    EXPECT_EQ(played("error"), 1);
    EXPECT_FALSE(speedup.vias[0]->frenando);

    TrainMovement& train = vehicle("locomotive", "train", {-40, 0, 0}, 0, 1);
    runUntil([&] { return speedup.hay_train; }, 1000);
    ASSERT_TRUE(speedup.hay_train);
    EXPECT_TRUE(plane(pad).is_enabled);
    ASSERT_TRUE(tap(pad));
    EXPECT_EQ(WorldUpdater::num_clicks, 1);
    EXPECT_EQ(played("click_speedup"), 1);
    for (const auto& via : speedup.vias) {
        EXPECT_TRUE(via->frenando);
        EXPECT_FLOAT_EQ(via->velocidadFrenado, -100);
    }
    runUntil([&] { return !speedup.hay_train; }, 1000);
    EXPECT_EQ(train.descarrilado, 0) << train.gameObject().position().x << " " << train.vel_act;
    EXPECT_FALSE(speedup.vias[1]->frenando);
    EXPECT_FALSE(plane(pad).is_enabled);
    EXPECT_EQ(train.descarrilado, 0);
}

// Two trains at rest on two pads, side by side; one pad is tapped before the start. A locomotive
// pulls away at 2 units/s^2 (top speed 10 after 5 s), so from rest it needs sqrt(20) = 4.5 s for
// 20 units. Pushed, it is at top speed or faster before its front bogie (1.5 ahead of its middle)
// leaves the pad at x 7.5, so it needs less than 2 s; and at least the 14 units after that at top
// speed, less two steps at the pad's speed (v^2 = 2 * 1100 * 6: 115 units/s) before the push ends.
TEST_F(PiecesTest, ATrainStandingOnAPadBeforeTheStartIsOnItAndATapThenSendsItOffAtTopSpeed) {
    camera({10, 0, -10});
    waiting();
    std::vector<Speedup*> pads;
    std::vector<TrainMovement*> trains;
    for (float z : {0.0f, -20.0f}) {
        line(-4, -1, z);
        line(2, 12, z);
        pads.push_back(piece("Speedup", "pad", {2.5f, 0, z}).getComponent<Speedup>());
        trains.push_back(&vehicle("locomotive", "train", {0, 0, z}, 0, 1));
    }
    frame();
    for (Speedup* pad : pads) {
        EXPECT_TRUE(pad->hay_train);
        EXPECT_TRUE(plane(pad->gameObject()).is_enabled) << "orange: it can be tapped";
    }
    ASSERT_TRUE(tap(pads[0]->gameObject()));
    EXPECT_EQ(WorldUpdater::num_clicks, 1);
    EXPECT_EQ(played("click_speedup"), 1);
    EXPECT_EQ(played("error"), 0);

    running();
    const double startedAt = gameTime();
    double arrived[2] = {0, 0};
    runUntil(
        [&] {
            for (int i = 0; i < 2; ++i)
                if (arrived[i] == 0 && trains[i]->gameObject().position().x >= 20)
                    arrived[i] = gameTime() - startedAt;
            return arrived[0] > 0 && arrived[1] > 0;
        },
        400);
    EXPECT_GT(arrived[0], (14 - 2 * 0.02 * 115) / 10.0);
    EXPECT_LT(arrived[0], 2.0);
    EXPECT_NEAR(arrived[1], std::sqrt(20.0), 0.1) << "the pad not tapped gives nothing";
    for (TrainMovement* train : trains) EXPECT_EQ(train->descarrilado, 0);
}

// Four trains at top speed run onto four pads, each tapped at its own moment after the pad arms
// (the body's nose over the pad, its front bogie 1.1 units short of it): every one of them, up to
// 0.9 s later, still finds the locomotive on the pad and pushes it, so a tap 0.3 s either side of
// the middle of that stretch still counts as the player meant it. A fifth, untapped, is the yardstick.
TEST_F(PiecesTest, APadTakesATapFromTheMomentATrainArrivesUntilItsFrontWheelsLeaveIt) {
    const double after[] = {0.0, 0.3, 0.6, 0.9, -1};
    camera({0, 0, -20}, 160);
    running();
    std::vector<Speedup*> pads;
    std::vector<TrainMovement*> trains;
    for (int i = 0; i < 5; ++i) {
        const float z = -10.0f * i;
        line(-12, -1, z);
        line(2, 14, z);
        pads.push_back(piece("Speedup", "pad", {2.5f, 0, z}).getComponent<Speedup>());
        trains.push_back(&vehicle("locomotive", "train", {-50, 0, z}, 0, 1));
    }
    frame();
    runUntil([&] { return pads[0]->hay_train; }, 1000);
    ASSERT_TRUE(pads[0]->hay_train);
    EXPECT_FLOAT_EQ(trains[0]->vel_act, trains[0]->maxSpeed) << "at top speed by the pad";
    const double armedAt = gameTime();

    float fastest[5] = {0, 0, 0, 0, 0};
    double passed[5] = {0, 0, 0, 0, 0};
    const auto watch = [&] {
        for (int i = 0; i < 5; ++i) {
            fastest[i] = std::max(fastest[i], trains[i]->vel_act);
            if (passed[i] == 0 && trains[i]->gameObject().position().x >= 40) passed[i] = gameTime();
        }
    };
    for (int i = 0; i < 4; ++i) {
        while (gameTime() - armedAt < after[i] - 1e-6) {
            frame();
            watch();
        }
        const int clicks = WorldUpdater::num_clicks;
        ASSERT_TRUE(tap(pads[i]->gameObject())) << after[i];
        EXPECT_EQ(WorldUpdater::num_clicks, clicks + 1) << after[i];
        watch();
    }
    runUntil(
        [&] {
            watch();
            return std::all_of(std::begin(passed), std::end(passed), [](double t) { return t > 0; });
        },
        1000);
    EXPECT_EQ(played("error"), 0);
    EXPECT_FLOAT_EQ(fastest[4], trains[4]->maxSpeed);
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(fastest[i], 2 * trains[i]->maxSpeed) << "tapped " << after[i] << " s after it armed";
        EXPECT_LT(passed[i], passed[4] - 0.05) << "tapped " << after[i] << " s after it armed";
        EXPECT_EQ(trains[i]->descarrilado, 0);
    }
}

TEST_F(PiecesTest, ThePadsArrowsStepTwelveTimesASecondOfRealTimeAlsoWhilePaused) {
    fw::GameObject& arrows = engine.createObject("arrows");
    fw::MeshRenderer& renderer = arrows.addComponent<fw::MeshRenderer>();
    arrows.addComponent<Speedup_indicator>().textures = {"Textures/a", "Textures/b", "Textures/c"};
    waiting();
    for (int i = 0; i < 30; ++i) {
        frame();
        const double t = engine.time().realtimeSinceStartup();
        const char* expected[] = {"Textures/a", "Textures/b", "Textures/c"};
        EXPECT_EQ(renderer.material.texture(), expected[static_cast<int>(std::floor(t * 12)) % 3]) << t;
    }
}

TEST_F(PiecesTest, ALeverThrowsItsSwitchAtAnyTimeAndTheGuardedTapAreaOnlyWhileTheLevelRuns) {
    camera({0, 0, 0});
    fw::GameObject& sw = piece("Railway_2x2_bifurc_1", "switch", {0, 0, 0});
    fw::GameObject& lever = piece("Agulles", "lever", {0, 0, -8});
    lever.getComponent<Agulles>()->bifurcacion = &sw;
    fw::GameObject& area = piece("BifurcClicker", "area", {0, 0, 0});
    Railway_2x2_bifurc& bifurc = *sw.getComponentInChildren<Railway_2x2_bifurc>();
    area.getComponent<BifurcClicker>()->bifurcSript = &bifurc;
    frame();
    EXPECT_EQ(bifurc.palanca.get(), &lever);

    waiting();
    ASSERT_TRUE(tap(lever));
    EXPECT_EQ(bifurc.state, Railway_2x2_bifurc::MODO_CURVA);
    EXPECT_EQ(WorldUpdater::num_clicks, 1);
    const int errors = played("error");
    ASSERT_TRUE(tap(area));  // guarded: not before the start, and it says so
    EXPECT_EQ(WorldUpdater::num_clicks, 1);
    EXPECT_EQ(played("error"), errors + 1);
    EXPECT_EQ(bifurc.high->hightlight_color.g, 0) << "the switch's plane flashes red";

    running();
    frames(60);  // the clips end
    ASSERT_TRUE(tap(area));
    EXPECT_EQ(bifurc.state, Railway_2x2_bifurc::MODO_RECTA);
    EXPECT_EQ(WorldUpdater::num_clicks, 2);
}

}  // namespace
