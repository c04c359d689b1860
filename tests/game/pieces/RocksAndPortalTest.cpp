// Rock falls and their dynamite, and portals: the fuse on game time, greying out when the dynamite
// is gone, the loss of a train left waiting at rocks, and the jump to a partner portal.

#include "PiecesFixture.hpp"

#include "engine/render/Animation.hpp"
#include "game/level/Portal.hpp"
#include "game/level/Rocks.hpp"

namespace {

class RocksTest : public PiecesTest {
protected:
    // Two rock falls: `first` on a line at z 0 (cells -1..1), `second` on a line at z -20, each with
    // track before and after, and one stick of dynamite.
    RocksTest() {
        camera({0, 0, -10});
        WorldUpdater::num_tnt_restantes = 1;
        for (float z : {0.0f, -20.0f}) {
            line(-12, -2, z);
            line(2, 6, z);
        }
        first = &piece("Rocks", "rocks_1", {0, 0, 0});
        second = &piece("Rocks", "rocks_2", {0, 0, -20});
        frame();
    }
    Rocks& rocks(fw::GameObject* o) { return *o->getComponent<Rocks>(); }
    fw::GameObject* first = nullptr;
    fw::GameObject* second = nullptr;
};

TEST_F(RocksTest, OneStickForTwoFallsGreysBothOutAndATrainWaitingAtTheSecondFailsTwoSecondsAfterIt) {
    running(5);
    TrainMovement& train = vehicle("locomotive", "train", {-40, 0, -20}, 0, 1);
    runUntil(
        [&] {
            return train.vel_act == 0 && train.estado_tren == TrainMovement::ESTADO_PARADO && gameTime() > 1;
        },
        1000);
    ASSERT_EQ(train.vel_act, 0);
    EXPECT_TRUE(train.train_del->is_rocks);
    EXPECT_FALSE(train.finalizado) << "dynamite is left: it waits";

    ASSERT_TRUE(tap(*first));
    const double litAt = engine.time().realtimeSinceStartup();
    EXPECT_EQ(WorldUpdater::num_tnt_restantes, 0);
    EXPECT_EQ(WorldUpdater::num_clicks, 0) << "dynamite is not a counted tap";
    EXPECT_TRUE(rocks(first).explotado);
    EXPECT_TRUE(rocks(first).deshabilitado);
    EXPECT_TRUE(rocks(second).deshabilitado);
    EXPECT_FALSE(plane(*second).is_enabled);
    EXPECT_TRUE(first->findChild("dynamite_01")->activeSelf());

    const int errors = played("error");
    ASSERT_TRUE(tap(*second));
    EXPECT_EQ(played("error"), errors + 1);
    EXPECT_FALSE(rocks(second).explotado);

    // The first blows up a second after it was lit; its straights let trains go.
    runUntil([&] { return rocks(first).explotado_del_todo; }, 100);
    EXPECT_NEAR(engine.time().realtimeSinceStartup() - litAt, 1.0, 0.041);
    EXPECT_EQ(WorldUpdater::error_cause, "");
    EXPECT_FALSE(rocks(first).vias[0]->frenando);
    EXPECT_FALSE(first->findChild("hilight_plane")->activeSelf());
    EXPECT_TRUE(first->findChild("explosion")->activeSelf());

    // The train at the second fails once 2 s of real time have passed since the stick was lit.
    runUntil([&] { return !WorldUpdater::error_cause.empty(); }, 500);
    EXPECT_EQ(WorldUpdater::error_cause, "NOT_ENOUGH_DYNAMITE_TO_CONTINUE");
    EXPECT_NEAR(engine.time().realtimeSinceStartup() - litAt, 2.0, 0.041);
    EXPECT_TRUE(train.finalizado);
}

TEST_F(RocksTest, RocksTappedBeforeTheStartBlowUpOneSecondAfterIt) {
    waiting();
    ASSERT_TRUE(tap(*first));
    EXPECT_TRUE(rocks(first).explotado);
    frames(100);
    EXPECT_FALSE(rocks(first).explotado_del_todo) << "the fuse burns on game time";
    EXPECT_FLOAT_EQ(rocks(first).time_remaining, 1);
    running();
    const double startedAt = gameTime();
    runUntil([&] { return rocks(first).explotado_del_todo; }, 200);
    EXPECT_NEAR(gameTime() - startedAt, 1.0, 0.021);
    EXPECT_TRUE(first->findChild("rocks")->getComponent<fw::Animation>()->isPlaying("Take 001"));
}

TEST_F(PiecesTest, APortalWhosePartnerFacesYawZeroSendsTheTrainOnAtHeadingNinetyAboveIt) {
    camera({0, 0, 0});
    running(5);
    line(-12, 0);       // the train comes east to the first portal at x 0
    line(-2, 12, 100);  // the partner's track, far to the north
    fw::GameObject& in = piece("Portal", "in", {0, 0.34212f, 0});
    fw::GameObject& out = piece("Portal", "out", {-5, 0.34212f, 100});
    in.getComponent<Portal>()->remote_portal = out.getComponent<Portal>();
    TrainMovement& train = vehicle("locomotive", "train", {-40, 0, 0}, 0, 1);
    frame();
    runUntil([&] { return train.jumping; }, 1000);
    ASSERT_TRUE(train.jumping);
    EXPECT_NEAR(train.jumping_position.x, -5, 1e-5);
    EXPECT_NEAR(train.jumping_position.y, 0.34212 + 4.05788, 1e-5);
    EXPECT_NEAR(train.jumping_position.z, 100, 1e-5);
    EXPECT_NEAR(train.jumping_rotation, 90, 1e-4);
    frame();
    EXPECT_NEAR(train.gameObject().position().z, 100, 1e-3);
    EXPECT_NEAR(train.gameObject().heading(), 90, 1e-2);
    // It runs on east along the partner's track.
    const float x = train.gameObject().position().x;
    frames(50);
    EXPECT_GT(train.gameObject().position().x, x + 3);
    EXPECT_NEAR(train.gameObject().position().z, 100, 1e-2);
    EXPECT_EQ(train.descarrilado, 0);
    bool teleported = false;
    for (const fw::SoundStart& s : audio.soundsStarted()) teleported = teleported || s.clip == "teleport";
    EXPECT_TRUE(teleported);
}

}  // namespace
