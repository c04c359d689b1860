// Rock falls and their dynamite, cows and portals: the fuse on game time, in physics steps whatever
// the frames last, greying out when the dynamite is gone, the loss of a train left waiting at rocks,
// a wandering cow's walk, and the jump to a partner portal.

#include "PiecesFixture.hpp"

#include "engine/render/Animation.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/level/Cow.hpp"
#include "game/level/Portal.hpp"
#include "game/level/Rocks.hpp"

#include <cmath>
#include <utility>
#include <vector>

namespace {

// The world-space corners of what an object's renderers draw, low and high.
std::pair<fw::Vec3, fw::Vec3> boundsOf(const fw::GameObject& object) {
    fw::Vec3 low{1e30f}, high{-1e30f};
    for (const fw::MeshRenderer* r : object.getComponentsInChildren<fw::MeshRenderer>(true)) {
        const fw::Mesh primitive = fw::Mesh::primitive(r->mesh);
        const fw::Mesh& mesh = r->meshData ? *r->meshData : primitive;
        for (const fw::Vec3& v : mesh.positions) {
            const fw::Vec3 w(r->gameObject().localToWorld() * fw::Vec4(v, 1));
            low = glm::min(low, w), high = glm::max(high, w);
        }
    }
    return {low, high};
}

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
    const double litAt = gameTime();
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
    EXPECT_NEAR(gameTime() - litAt, 1.0, 0.041);
    EXPECT_EQ(WorldUpdater::error_cause, "");
    EXPECT_FALSE(rocks(first).vias[0]->frenando);
    EXPECT_FALSE(first->findChild("hilight_plane")->activeSelf());
    EXPECT_TRUE(first->findChild("explosion")->activeSelf());

    // The train at the second fails once 2 s of game time have passed since the stick was lit.
    runUntil([&] { return !WorldUpdater::error_cause.empty(); }, 500);
    EXPECT_EQ(WorldUpdater::error_cause, "NOT_ENOUGH_DYNAMITE_TO_CONTINUE");
    EXPECT_NEAR(gameTime() - litAt, 2.0, 0.041);
    EXPECT_TRUE(train.finalizado);
}

TEST_F(RocksTest, TheTapPadLiesUnderThePileAndTheBlastLeavesARoundScorchThere) {
    // The pad lay in a strip beside the rocks; the blast left a dark rectangle over three cells.
    const auto [pileLow, pileHigh] = boundsOf(*first->findChild("rocks"));
    const auto [padLow, padHigh] = boundsOf(*first->findChild("hilight_plane"));
    EXPECT_LE(padLow.x, pileLow.x + 0.5f);
    EXPECT_GE(padHigh.x, pileHigh.x - 0.5f);
    // Seen on both sides of the ballast (3.3 wide on the line at z 0).
    EXPECT_LT(padLow.z, -1.65f - 1);
    EXPECT_GT(padHigh.z, 1.65f + 1);

    running(5);
    ASSERT_TRUE(tap(*first));
    runUntil([&] { return rocks(first).explotado_del_todo; }, 100);
    const fw::GameObject* scorch = first->findChild("explode_plane");
    ASSERT_TRUE(scorch->activeSelf());
    const auto [low, high] = boundsOf(*scorch);
    const fw::Vec3 c = (low + high) * 0.5f, r = (high - low) * 0.5f;
    EXPECT_GT(c.x, pileLow.x);
    EXPECT_LT(c.x, pileHigh.x);
    EXPECT_NEAR(c.z, 0, 0.5f);
    // Round: every point of it inside the ellipse its bounds hold, none in their corners.
    const fw::MeshRenderer* mark = scorch->getComponent<fw::MeshRenderer>();
    const fw::Mesh mesh = mark->meshData ? *mark->meshData : fw::Mesh::primitive(mark->mesh);
    ASSERT_FALSE(mesh.positions.empty());
    for (const fw::Vec3& v : mesh.positions) {
        const fw::Vec3 w(scorch->localToWorld() * fw::Vec4(v, 1));
        const float dx = (w.x - c.x) / r.x, dz = (w.z - c.z) / r.z;
        EXPECT_LE(dx * dx + dz * dz, 1.02f);
    }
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

// The same, on frames of one physics step, of a level's 1/30 s, of five steps and of 0.3 s.
class RocksOnFramesTest : public RocksTest, public ::testing::WithParamInterface<double> {};

TEST_P(RocksOnFramesTest, TheFuseFreesTheTrackOneSecondOfGameTimeAfterTheTapWhateverTheFramesLast) {
    running(5);
    ASSERT_TRUE(tap(*first));
    // The physics steps of the fuse, as they happen.
    double litAt = -1, freeAt = -1;
    engine.addFixedStepHook([&] {
        if (litAt < 0) litAt = engine.time().fixedTime();
        if (freeAt < 0 && !rocks(first).vias[0]->frenando) freeAt = engine.time().fixedTime();
    });
    const double length = GetParam();
    const double tappedAt = gameTime();
    while (freeAt < 0 && gameTime() < tappedAt + 3) {
        engine.frame(length);
        audio.update(length);
    }
    ASSERT_GE(freeAt, 0);
    // 1 s of steps of 0.02 s (a hair more, for the single-precision sum), from the step after the
    // tap: neither rounded up to a frame's end nor cut short by one.
    EXPECT_GE(freeAt - litAt, 1.0 - 0.02 - 1e-9);
    EXPECT_LE(freeAt - litAt, 1.0 + 0.02 + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, RocksOnFramesTest, ::testing::Values(0.02, 1.0 / 30, 0.1, 0.3),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return std::to_string(static_cast<int>(std::lround(info.param * 1000))) + "ms";
                         });

// A wandering cow, on frames of several lengths: still for 1 s, then 1 unit a second of game time
// for 10 units, still for 1 s again, and on.
class CowOnFramesTest : public PiecesTest, public ::testing::WithParamInterface<double> {};

TEST_P(CowOnFramesTest, AWanderingCowIsWhereTheWanderRulePutsItAtEachMomentOfGameTime) {
    running(5);
    fw::GameObject* cow = engine.instantiate("Cow", {3, 0.5f, 4}, fw::Quat(1, 0, 0, 0));
    ASSERT_NE(cow, nullptr);
    cow->getComponent<Cow>()->paseando = true;
    const double length = GetParam();
    const double begin = gameTime();
    const auto until = [&](double t) {
        while (gameTime() < begin + t - 1e-9) {
            engine.frame(length);
            audio.update(length);
        }
    };
    // At game time t after set-up: 0 until 1 s, then t - 1 until 11 s, 10 until 12 s, then t - 2;
    // a step of 0.02 s at most behind or ahead where a walk begins or ends within the frame.
    for (const auto& [t, walked] :
         std::vector<std::pair<double, double>>{{0.6, 0}, {3, 2}, {6, 5}, {11.6, 10}, {15, 13}}) {
        until(t);
        SCOPED_TRACE(t);
        EXPECT_NEAR(cow->position().x - 3, walked, 0.06);
        EXPECT_NEAR(cow->position().z, 4, 1e-5);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, CowOnFramesTest, ::testing::Values(0.02, 1.0 / 30, 0.1, 0.3),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return std::to_string(static_cast<int>(std::lround(info.param * 1000))) + "ms";
                         });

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
