// Trains laid in code and driven by the frame loop: the speed rules, stops and how they are judged,
// derailing (off the end, on a heading jump, in a collision) and what follows it, the teleport guard
// and the start-up choices.

#include "TrainFixture.hpp"

#include "engine/physics/Collision.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/track/NoiseMovement.hpp"
#include "game/track/WheelMovement.hpp"

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

namespace {

// Turns the tests' degrees into the radians `last_ang` is held in; a float, like the headings it
// is compared with.
constexpr float kPi = 3.1415927f;

// The point a bogie has reached along the track. The vehicle's body is placed between two of
// these, so the tests compare the body with them rather than with the bogie objects.
fw::Vec3 pointOf(const TrainWheelsMove& b) {
    return {b.nextx, b.nexty, b.nextz};
}

// The lowest world height of a vehicle's collision box, whichever way the wreck lies.
float lowestPoint(const TrainMovement& train) {
    const fw::GameObject& o = train.gameObject();
    const fw::BoxCollider& box = *o.getComponent<fw::BoxCollider>();
    // Starts far above any height in these tests, so the first corner replaces it.
    float lowest = 1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of `corner` choose the side on x, y and z, so 0 to 7 visit the eight
        // corners once each: corner 5, binary 101, gives (1, -1, 1).
        const fw::Vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        // The corner is built in the box's own space, half a size from its centre, and only then
        // taken to the world. The result therefore follows the wreck's rotation and holds when it
        // lies on its side.
        lowest = std::min(lowest, o.transformPoint(box.center + sign * box.size * 0.5f).y);
    }
    return lowest;
}

using TrainMovementTest = TrainTest;

TEST_F(TrainMovementTest, ALocomotiveReachesTopSpeedAfterFiveSecondsAndBrakesAtElevenOnAStrengthOnePiece) {
    // Cells 0 to 12 reach x = 62.5. The front bogie starts at x = 4 and needs about 25 units to
    // reach 10, so the train is at top speed well before the braking pieces.
    line(0, 12);
    for (int x = 13; x <= 16; ++x) straight({5.0f * x, 0, 0}).frenando = true;
    line(17, 20);
    TrainMovement& train = vehicle("locomotive", "train", {2.5f, 0, 0});
    frame();  // start-up

    // 2 units per second squared from standing: 5 after 2.5 s, 10 (the top) after 5 s.
    int steps = 1;
    // `steps` counts the start-up frame, which already accelerates: 125 steps of 2 * 0.02 = 0.04
    // make 5.
    for (; steps < 125; ++steps) frame();
    EXPECT_NEAR(train.vel_act, 2 * 125 * 0.02, 1e-3);
    EXPECT_EQ(train.estado_tren, TrainMovement::ESTADO_ARRANCANDO);
    // 248 steps give 9.92, just short of the top. The exact count would be 250, and checking two
    // steps either side leaves room for rounding in the float sum.
    for (; steps < 248; ++steps) frame();
    EXPECT_LT(train.vel_act, 10);
    EXPECT_EQ(train.estado_tren, TrainMovement::ESTADO_ARRANCANDO);
    for (; steps < 252; ++steps) frame();
    EXPECT_EQ(train.vel_act, 10);
    EXPECT_EQ(train.estado_tren, TrainMovement::ESTADO_CORRIENDO);

    runUntil([&] { return train.estado_tren == TrainMovement::ESTADO_FRENANDO; }, 400);
    ASSERT_EQ(train.estado_tren, TrainMovement::ESTADO_FRENANDO);
    // Cell 13 is centred at 65 and so begins at 62.5. It is the front bogie that sets off the
    // braking, not the middle of the body.
    EXPECT_GE(train.train_del->nextx, 62.5f)
        << "braking begins as the front bogie enters the first braking piece";
    // 11 units per second squared: 0.22 a step, standing after 10 / 11 s.
    float before = train.vel_act;
    // The wait above ended on the step that entered the braking state, and that step already took
    // off its 0.22, so the count begins at 1.
    int braking = 1;
    while (train.vel_act > 0 && braking < 100) {
        frame();
        ++braking;
        // The last step is left out because it is cut short: after 45 steps 10 - 45 * 0.22 = 0.1
        // is left, and the 46th stops at 0 instead of going to -0.12.
        if (train.vel_act > 0) {
            EXPECT_NEAR(before - train.vel_act, 11 * 0.02, 1e-4);
        }
        before = train.vel_act;
    }
    EXPECT_EQ(braking, 46) << "ceil((10 / 11) / 0.02) steps of braking, counting the first";
    EXPECT_EQ(train.vel_act, 0);
    EXPECT_EQ(train.estado_tren, TrainMovement::ESTADO_PARADO);
    const float x = train.gameObject().position().x;
    // One more second. The position is compared exactly, so even a slow creep after the stop would
    // show.
    frames(50);
    EXPECT_EQ(train.gameObject().position().x, x) << "it stays where it stopped";
    EXPECT_EQ(played("tren_freno"), 1) << "the brakes squeal once, as the braking began";
}

// A stop on three braking pieces of one colour (and maybe a controlled stop), judged for a train of
// another or the same colour.
struct Stop {
    const char* what;
    int trainColor, pieceColor;
    // When set, the pieces are given `setSemaforo(nullptr)`, which makes them a controlled stop
    // without a light object being laid.
    bool controlled;
    // What the train must report once it stands: whether its run is over, whether it ended well,
    // and whether the flag, the fireworks and their two sounds appear.
    bool finalizado, finalizado_ok, effects;
    int wrong;  // trains counted as at a wrong destination
    // The expected `WorldUpdater::error_cause`; empty when the stop is no failure.
    const char* cause;
};

TEST_F(TrainMovementTest, AStandingTrainIsJudgedByWhereItStands) {
    // The rows separate three outcomes. A matching colour ends the run well, a wrong colour ends
    // it badly, and a wrong colour at a controlled stop leaves it open, since the train may still
    // go on. Colour 0 ends well but without a celebration.
    const Stop stops[] = {
        {"coloured train home on its colour", 2, 2, false, true, true, true, 0, ""},
        {"coloured train home at its own station", 3, 3, true, true, true, true, 0, ""},
        {"colour 0 home on uncoloured track", 0, 0, false, true, true, false, 0, ""},
        {"wrong colour at an uncontrolled stop", 2, 3, false, true, false, false, 1, "WRONG_DESTINATION"},
        {"wrong colour at a light", 2, 3, true, false, false, false, 0, ""},
    };
    for (const Stop& s : stops) {
        SCOPED_TRACE(s.what);
        restart();
        // `restart()` does not clear the record of sounds played, so each row compares with the
        // counts it began with.
        const int soundsBefore = played("success_clip"), fireworksBefore = played("petardos");
        // The braking pieces begin at x = 17.5. The front bogie gets there at about 7.3 and needs
        // some 2.5 units to stop, so it comes to rest in the first of the three.
        line(0, 3);
        for (int x = 4; x <= 6; ++x) {
            Railway_1x1& stop = straight({5.0f * x, 0, 0});
            stop.frenando = true;
            stop.color = s.pieceColor;
            if (s.controlled) stop.setSemaforo(nullptr);
        }
        line(7, 9);
        TrainMovement& train = vehicle("locomotive", "train", {2.5f, 0, 0}, 0, s.trainColor);
        // Waiting for speed 0 alone would end at once, because a train that has not departed has
        // speed 0 too. Hence the wait for braking comes first.
        runUntil([&] { return train.estado_tren == TrainMovement::ESTADO_FRENANDO; }, 400);
        runUntil([&] { return train.vel_act == 0; }, 400);
        ASSERT_EQ(train.vel_act, 0);
        // These two seconds also outlast the one-second delay of the fireworks' crackle, which is
        // counted below.
        frames(100);  // judged again on every step while it stands: nothing more may happen

        EXPECT_EQ(train.finalizado, s.finalizado);
        EXPECT_EQ(train.finalizado_ok, s.finalizado_ok);
        EXPECT_EQ(shown(train, "flag"), s.effects);
        EXPECT_EQ(shown(train, "fireworks"), s.effects);
        EXPECT_EQ(played("success_clip") - soundsBefore, s.effects ? 1 : 0);
        EXPECT_EQ(played("petardos") - fireworksBefore, s.effects ? 1 : 0)
            << "a second after the fireworks show";
        EXPECT_EQ(WorldUpdater::num_trenes_equibocados, s.wrong) << "reported once";
        EXPECT_EQ(WorldUpdater::error_cause, s.cause);
        // Set for a celebrated stop and for a wrong destination. It stays false for the colour 0
        // train that is home and for the train waiting at a light.
        EXPECT_EQ(train.ha_sonado, s.effects || (s.finalizado && !s.finalizado_ok));
        EXPECT_EQ(train.descarrilado, 0);
    }
}

TEST_F(TrainMovementTest, ATrainBlockedByRocksWaitsWhileDynamiteIsLeftOrJustUsed) {
    struct Case {
        const char* what;
        // The sticks left in the level, copied to `num_tnt_restantes`.
        int tnt;
        float lastBombAgo;  // real seconds before the train stops
        bool fails;
    } cases[] = {
        {"dynamite left", 1, 100, false},
        {"none left, a stick lit 1 s ago", 0, 1, false},
        {"none left, the last lit long ago", 0, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // Has to follow `restart()`, which resets the shared level state.
        WorldUpdater::num_tnt_restantes = c.tnt;
        line(0, 3);
        fw::GameObject& rocks = engine.createObject("Railway_rocks");
        for (int x = 4; x <= 6; ++x) {
            Railway_1x1& stop = straight({5.0f * x, 0, 0});
            // The parent named "Railway_rocks" is what these stops have over the controlled ones
            // of the test above; the assertion on `is_rocks` further down checks that the front
            // bogie has noticed it.
            stop.gameObject().setParent(&rocks);
            stop.frenando = true;
            stop.setSemaforo(nullptr);
        }
        TrainMovement& train = vehicle("locomotive", "train", {2.5f, 0, 0}, 0, 1);
        // The last stick was lit `lastBombAgo` seconds before whatever moment the train stops.
        const auto lit = [&] {
            // Measured on the real clock, not in game time, so the stamp is taken from
            // `realtimeSinceStartup()` as well.
            WorldUpdater::time_last_bomb =
                static_cast<float>(engine.time().realtimeSinceStartup()) - c.lastBombAgo;
        };
        // The comma runs `lit()` before every check. The stamp moves along with the clock, so the
        // last stick is still `lastBombAgo` seconds old on whichever step the train stops and is
        // judged. A stamp set once would have aged by the whole journey.
        runUntil([&] { return lit(), train.estado_tren == TrainMovement::ESTADO_FRENANDO; }, 400);
        runUntil([&] { return lit(), train.vel_act == 0; }, 400);
        ASSERT_TRUE(train.train_del->is_rocks);
        // Stamped afresh so that the frame below judges the train with the age the row asks for.
        lit();
        frame();
        // Only the third row fails: no stick is left and 100 s have passed. With one lit 1 s ago
        // the rocks may still be cleared, so the train goes on waiting.
        EXPECT_EQ(train.finalizado, c.fails);
        EXPECT_EQ(WorldUpdater::error_cause, c.fails ? "NOT_ENOUGH_DYNAMITE_TO_CONTINUE" : "");
        EXPECT_EQ(WorldUpdater::num_trenes_equibocados, 0);
    }
}

TEST_F(TrainMovementTest, OffADeadEndItDerailsIsThrownForwardAndComesToRestOnTheGround) {
    ground();
    fw::GameObject& cameraObject = engine.createObject("Main Camera");
    // The train is given no reference to the camera. The check on `camera_noise` below shows that
    // it finds this object's shake component by itself.
    cameraObject.setPosition({0, 30, -20});
    NoiseMovement& shake = cameraObject.addComponent<NoiseMovement>();
    line(0, 2);  // the track ends at x = 12.5
    TrainMovement& train = vehicle("locomotive", "train", {2.5f, 0, 0}, 0, 1);
    // From x = 4 the front bogie has 8.5 units of track left, so at 2 units per second squared it
    // runs off at about 5.8.
    runUntil([&] { return train.descarrilado != 0; }, 400);
    ASSERT_EQ(train.descarrilado, 1);
    const float speed = train.vel_act;
    fw::Rigidbody& body = *train.gameObject().getComponent<fw::Rigidbody>();
    // On the rails the body is kinematic and is placed by code. Derailing hands it over to the
    // physics, which is why it has a velocity and falls from here on.
    EXPECT_FALSE(body.isKinematic);
    EXPECT_TRUE(body.useGravity);
    // Thrown forward at its speed; the physics step that followed has already pulled it down.
    EXPECT_NEAR(body.velocity().x, speed, 1e-4);
    EXPECT_NEAR(body.velocity().z, 0, 1e-4);
    // One physics step of gravity: 9.81 * 0.02 = 0.196 downwards.
    EXPECT_NEAR(body.velocity().y, -9.81f * 0.02f, 1e-3);
    EXPECT_EQ(WorldUpdater::error_cause, "CRASHED_TRAINS");
    EXPECT_EQ(WorldUpdater::num_trenes_descarrilados, 1);
    EXPECT_EQ(train.camera_noise.get(), &shake);
    EXPECT_TRUE(shake.useNoiseInPosition) << "the camera shakes";
    for (const char* child : {"explosion", "fum", "explode_plane", "burned_floor"})
        EXPECT_TRUE(shown(train, child)) << child;
    EXPECT_FALSE(shown(train, "Particle System")) << "the chimney no longer smokes";
    EXPECT_EQ(train.getComponent<fw::MeshRenderer>()->material.texture("_MainTex"), "train_df_burn");
    const fw::Vec3 mark = train.position_explosion;
    // 4.4 - 0.62 = 3.78, which is 0.08 above the ground's top at 3.7.
    EXPECT_NEAR(mark.y, 4.4f - 0.62f, 1e-3) << "under the train, just above the ground";
    // The body's centre runs 1.5 behind the front bogie. The tolerance covers the distance of a
    // step, about 0.12 at this speed, by which the bogie may have overshot the end.
    EXPECT_NEAR(mark.x, 12.5f - 1.5f, 0.25f) << "where the front bogie left the track";
    const float x = train.gameObject().position().x;

    // Six seconds, enough for the wreck to land and settle.
    frames(300);
    EXPECT_GT(train.gameObject().position().x, x + 1) << "it flew on past the end";
    EXPECT_LT(glm::length(body.velocity()), 0.05f) << "at rest";
    EXPECT_NEAR(lowestPoint(train), 3.7f, 0.05f) << "on the ground";
    EXPECT_NEAR(train.tiempo_descarrilado, 300 * 0.02, 0.03);
    // The mark is a child of the train, yet it must not travel with it: the wreck has moved more
    // than a unit while the mark is still where the train derailed.
    EXPECT_NEAR(glm::distance(train.gameObject().findChild("burned_floor")->position(), mark), 0, 1e-4)
        << "the scorch mark stays behind";
    EXPECT_EQ(played("explosion"), 1);
    // Both wheel sets must stop turning and take the burnt texture, like the body.
    for (const WheelMovement* side : {train.wheelsRight.get(), train.wheelsLeft.get()}) {
        ASSERT_NE(side, nullptr);
        EXPECT_EQ(side->linear_speed, 0);
        EXPECT_EQ(side->wheel_fr->getComponent<fw::MeshRenderer>()->material.texture("_MainTex"),
                  "train_df_burn");
    }
    // A wreck can be told to derail again, for example by another contact. The second call must
    // leave the counter alone, or one train would count twice towards the achievement.
    train.descarrilar();
    EXPECT_EQ(WorldUpdater::num_trenes_descarrilados, 1) << "derailing twice changes nothing";
}

TEST_F(TrainMovementTest, AHeadingChangeOfMoreThanTwentyDegreesInOneStepDerails) {
    const struct {
        float degrees;  // the heading of the step before, less the heading now (340: 20 the other way)
        bool derails;
    } cases[] = {{20, false}, {21, true}, {345, false}, {340, false}, {339, true}, {-20, false}, {-21, true}};
    // The limit of 20 is itself accepted, in both directions. The rows above 180 are measured the
    // short way round: 345 is a turn of 15, 340 one of 20, and 339 one of 21, which derails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        restart();
        line(0, 10);
        TrainMovement& train = vehicle("locomotive", "train", {2.5f, 0, 0});
        frames(10);
        ASSERT_FLOAT_EQ(train.last_ang, 0) << "running along +x";
        // The heading now is 0, so rewriting the remembered one makes the whole jump without
        // bending the track: the row of 21 stores -0.3665 radians.
        train.last_ang = -c.degrees * kPi / 180;
        frame();
        EXPECT_EQ(train.descarrilado, c.derails ? 1 : 0);
        // An accepted step overwrites the remembered heading with the present one, 0. A derailing
        // step leaves before that, so the planted value is still there.
        EXPECT_FLOAT_EQ(train.last_ang, c.derails ? -c.degrees * kPi / 180 : 0)
            << "a derailing jump keeps the last heading";
    }
}

TEST_F(TrainMovementTest, ThePlacedBodySitsBetweenItsBogiesFacingAlongThemUphillAndRound) {
    for (const char* scene : {"track_loop", "track_ramp"}) {
        SCOPED_TRACE(scene);
        // The index is shared and is not part of a scene, so it is cleared before each load, just
        // as `restart()` clears it between cases.
        ViasIndex::clearInstance();
        ASSERT_TRUE(engine.loadSceneNow(scene));
        const TrainMovement& train = *engine.findObjectOfType<TrainMovement>();
        float steepest = 0;
        for (int step = 0; step < 1500; ++step) {
            frame();
            // The first frame is the train's start-up, so the comparison begins with the second.
            if (step == 0) continue;
            const fw::Vec3 f = pointOf(*train.train_del), r = pointOf(*train.train_tras);
            const fw::GameObject& body = train.gameObject();
            // `wheelsPosPercent` is the share of the way from the front bogie to the rear one: 0
            // would put the body on the front bogie, 0.5 puts it halfway.
            ASSERT_NEAR(glm::distance(body.position(), f + (r - f) * train.wheelsPosPercent), 0, 1e-4)
                << step;
            // The model runs along its -y axis, pitched with the track.
            ASSERT_NEAR(glm::dot(body.rotation() * fw::Vec3(0, -1, 0), glm::normalize(f - r)), 1, 1e-5)
                << step;
            // The model's x axis lies across the train. With no height in it the body may pitch
            // and turn, but it does not lean sideways.
            ASSERT_NEAR((body.rotation() * fw::Vec3(1, 0, 0)).y, 0, 1e-5) << "never rolled, step " << step;
            // The height of a unit vector is the sine of the slope, so the 0.3 asked for below is
            // a grade of about 17 degrees. Without that check the ramp scene could pass on level
            // track.
            steepest = std::max(steepest, std::fabs(glm::normalize(f - r).y));
        }
        EXPECT_EQ(train.descarrilado, 0);
        // Made a `std::string` so that the text is compared and not the two pointers.
        if (std::string(scene) == "track_ramp") {
            EXPECT_GT(steepest, 0.3f) << "it climbed and came down";
        }
    }
}

TEST_F(TrainMovementTest, AHeadOnCollisionDerailsBoth) {
    ground();
    line(0, 10);
    // The colours differ on purpose: vehicles of one colour are taken for one train, and contact
    // between them is ignored.
    TrainMovement& east = vehicle("locomotive", "east", {2.5f, 0, 0}, 0, 1);
    TrainMovement& west = vehicle("locomotive_mod", "west", {47.5f, 0, 0}, 180, 2);
    // The wait ends as soon as either has derailed, so the checks below also require that the
    // other derails in that same frame.
    runUntil([&] { return east.descarrilado != 0 || west.descarrilado != 0; }, 600);
    EXPECT_EQ(east.descarrilado, 1);
    EXPECT_EQ(west.descarrilado, 1);
    EXPECT_LT(east.gameObject().position().x, west.gameObject().position().x) << "where they met";
    EXPECT_EQ(WorldUpdater::num_trenes_descarrilados, 2);
    EXPECT_EQ(WorldUpdater::error_cause, "CRASHED_TRAINS");
}

TEST_F(TrainMovementTest, ATrainRunningIntoAnotherTrainsBogieDerailsThatTrain) {
    line(0, 10);
    TrainMovement& east = vehicle("locomotive", "east", {2.5f, 0, 0}, 0, 1);
    TrainMovement& west = vehicle("locomotive_mod", "west", {47.5f, 0, 0}, 180, 2);
    // A bogie that reaches far ahead of its body: the first thing the other train touches.
    fw::SphereCollider& reach =
        west.gameObject().findChild("TrainPointDel")->addComponent<fw::SphereCollider>();
    // The sphere sits on the western train's front bogie and reaches out towards the eastern
    // train, well past the front of its own body.
    reach.radius = 4;
    runUntil([&] { return east.descarrilado != 0 || west.descarrilado != 0; }, 600);
    EXPECT_EQ(east.descarrilado, 1);
    EXPECT_EQ(west.descarrilado, 1);
    const float gap = west.gameObject().position().x - east.gameObject().position().x;
    // Two bodies of 5.2 and 5.4 would touch with their centres 5.3 apart. A gap above 6.3 shows
    // that the contact came from the bogie's sphere.
    EXPECT_GT(gap, (5.2f + 5.4f) / 2 + 1) << "they met at the bogie, before the bodies could touch";
}

TEST_F(TrainMovementTest, AContactWithABogieIsTakenForItsVehicleAndOtherTagsAreIgnored) {
    line(0, 10);
    // The second line is 20 away, so the two locomotives cannot touch by themselves and the
    // contacts made up below are the only ones.
    line(0, 10, 20);
    TrainMovement& a = vehicle("locomotive", "a", {2.5f, 0, 0}, 0, 1);
    TrainMovement& b = vehicle("locomotive", "b", {2.5f, 0, 20}, 0, 2);
    fw::GameObject& stone = engine.createObject("stone");
    fw::SphereCollider& rock = stone.addComponent<fw::SphereCollider>();
    fw::SphereCollider& bogie =
        b.gameObject().findChild("TrainPointTras")->addComponent<fw::SphereCollider>();
    frame();
    // Told to `a` alone, as if only its side had heard the contact.
    a.onCollisionEnter(fw::Collision{rock, fw::Vec3(0, 0, 0), fw::Vec3(0, 1, 0)});
    EXPECT_EQ(a.descarrilado, 0) << "an untagged collider is no vehicle";
    // Only `a` is told, yet both must derail. The handler goes from the bogie's collider to the
    // vehicle it belongs to and derails that one as well, without relying on `b` hearing of the
    // contact.
    a.onCollisionEnter(fw::Collision{bogie, fw::Vec3(0, 0, 0), fw::Vec3(0, 1, 0)});
    EXPECT_EQ(b.descarrilado, 1) << "the bogie's vehicle";
    EXPECT_EQ(a.descarrilado, 1);
}

// Counts the contacts its vehicle's body hears.
class ContactCounter : public fw::Component {
public:
    // Guards the rows that expect no derailing: without a contact on record they would pass even
    // if the vehicles had never met.
    int contacts = 0;
    void onCollisionEnter(const fw::Collision&) override { ++contacts; }
};

TEST_F(TrainMovementTest, VehiclesOfOneTrainTouchingNeverDerailEachOtherButOfTwoTrainsTheyDo) {
    const struct {
        const char* what;
        int locomotiveColor, wagonColor;
        bool derail;
    } cases[] = {
        {"a wagon of the locomotive's colour", 1, 1, false},
        {"a ghost wagon behind a ghost locomotive", 0, 0, false},
        {"a wagon of another colour", 1, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        line(0, 12);
        TrainMovement& front = vehicle("locomotive", "locomotive", {12.5f, 0, 0}, 0, c.locomotiveColor);
        // Closer than the bodies are long: the boxes overlap from the first step.
        TrainMovement& wagon = vehicle("wagon", "wagon", {7.8f, 0, 0}, 0, c.wagonColor);
        // Sits on the wagon's own object beside its `TrainMovement`, so it hears the same
        // contacts.
        ContactCounter& counter = wagon.gameObject().addComponent<ContactCounter>();
        frames(100);
        EXPECT_GE(counter.contacts, 1) << "they touched";
        // Colour 0 follows the same rule as the others: two ghosts have equal colours and so count
        // as one train.
        EXPECT_EQ(front.descarrilado, c.derail ? 1 : 0);
        EXPECT_EQ(wagon.descarrilado, c.derail ? 1 : 0);
        // Both vehicles derail in the last row, but the counter rises only by one, for the
        // locomotive.
        EXPECT_EQ(WorldUpdater::num_trenes_descarrilados, c.derail ? 1 : 0) << "wagons are not counted";
    }
}

TEST_F(TrainMovementTest, TheBurntLookTakesTheSecondMaterialToo) {
    ground();
    line(0, 2);  // the track ends at x = 12.5
    TrainMovement& train = vehicle("locomotive", "train", {2.5f, 0, 0}, 0, 1);
    fw::MeshRenderer& body = *train.getComponent<fw::MeshRenderer>();
    // The renderer keeps its first material apart in `material` and the further ones in
    // `materials`, so a size of 1 here makes two in all, and `materialAt(1)` is the added one.
    body.materials.resize(1);  // a body of two materials: the paint and a see-through part
    // Without a texture name of its own the second material would have nothing burnt to change to,
    // so one is set before the train derails.
    train.burn_text_alpha = "train_df_burn_alpha";
    runUntil([&] { return train.descarrilado != 0; }, 400);
    ASSERT_EQ(train.descarrilado, 1);
    EXPECT_EQ(body.material.texture("_MainTex"), "train_df_burn");
    ASSERT_EQ(body.materialCount(), 2);
    EXPECT_EQ(body.materialAt(1)->texture("_MainTex"), "train_df_burn_alpha");
}

TEST_F(TrainMovementTest, TheFireworksCrackleASecondAfterTheyShow) {
    line(0, 3);
    for (int x = 4; x <= 6; ++x) {
        Railway_1x1& stop = straight({5.0f * x, 0, 0});
        stop.frenando = true;
        stop.color = 2;
    }
    line(7, 9);
    TrainMovement& train = vehicle("locomotive", "train", {2.5f, 0, 0}, 0, 2);
    frame();  // set up: the end-of-run effects hidden
    ASSERT_FALSE(shown(train, "fireworks"));
    runUntil([&] { return shown(train, "fireworks"); }, 1000);
    ASSERT_TRUE(shown(train, "fireworks"));
    const double shownAt = engine.time().time();
    // Counted as the fireworks appear. A crackle in that same frame would already be included, the
    // wait below would run out, and the next assertion would fail.
    const int before = played("petardos");
    runUntil([&] { return played("petardos") > before; }, 200);
    ASSERT_EQ(played("petardos"), before + 1);
    // One second of game time later, to the frame (0.02 s).
    EXPECT_NEAR(engine.time().time() - shownAt, 1.0, 0.021);
}

TEST_F(TrainMovementTest, AWagonWhoseLocomotiveHasDerailedIsDerailedByAVehicleOfItsColour) {
    // The same-colour contact is ignored only while the wagon's locomotive is on the rails: here a
    // wrecked red locomotive's wagon stands, and a second red locomotive runs into it.
    line(0, 20);
    // Laid before the second locomotive of the same colour, because a wagon takes the first one it
    // finds. The assertion after the start-up frame makes sure of it.
    TrainMovement& wrecked = vehicle("locomotive", "wrecked", {80, 0, 0}, 0, 1);
    TrainMovement& wagon = vehicle("wagon", "wagon", {75, 0, 0}, 0, 1);
    TrainMovement& second = vehicle("locomotive", "second", {40, 0, 0}, 0, 1);
    frame();  // set up: the wagon has found its locomotive
    ASSERT_EQ(wagon.locomotive.get(), &wrecked);
    // Only the flag is set, instead of calling `descarrilar()`. The locomotive counts as wrecked
    // but is not thrown and stays in its place ahead of the wagon.
    wrecked.descarrilado = 1;
    // Also ends if the second locomotive gets past the wagon's place at 75, so a missed contact
    // fails quickly instead of using up all 1000 frames.
    runUntil([&] { return second.descarrilado != 0 || second.gameObject().position().x > 75; }, 1000);
    EXPECT_EQ(wagon.descarrilado, 1);
    EXPECT_EQ(second.descarrilado, 1);
}

TEST_F(TrainMovementTest, AWagonWhoseLocomotiveIsGoneKeepsItsLastSpeed) {
    line(0, 40);
    TrainMovement& front = vehicle("locomotive", "red", {12.5f, 0, 0}, 0, 1);
    TrainMovement& wagon = vehicle("wagon", "wagon", {7, 0, 0}, 0, 1);
    // 1.2 s at 2 units per second squared, so the pair runs at about 2.4, far from both standing
    // and top speed.
    frames(60);
    ASSERT_EQ(wagon.locomotive.get(), &front);
    const float speed = wagon.vel_act;
    ASSERT_GT(speed, 1);
    front.gameObject().destroy();
    // Destroyed objects go at the end of the frame, so the handle is looked at only after one has
    // run.
    frame();
    ASSERT_FALSE(wagon.locomotive) << "the handle went absent with its locomotive";
    const float x = wagon.gameObject().position().x;
    frames(20);
    // Compared exactly: with no locomotive to copy from, the wagon neither brakes nor accelerates.
    EXPECT_EQ(wagon.vel_act, speed) << "it rolls on at the speed it had";
    EXPECT_NEAR(wagon.gameObject().position().x - x, speed * 20 * 0.02f, 0.05f);
}

TEST_F(TrainMovementTest, AWagonFollowsTheFirstLocomotiveOfItsColourAtItsSpeed) {
    line(0, 30);
    line(0, 30, 20);
    TrainMovement& red = vehicle("locomotive", "red", {12.5f, 0, 0}, 0, 1);
    TrainMovement& blue = vehicle("locomotive_mod", "blue", {12.5f, 0, 20}, 0, 2);
    // Gives the two locomotives different speeds, about 1.2 against 2.4 after 60 frames. Otherwise
    // the wagon's speed could not tell which of them it follows.
    blue.walkingSnappyness = 1;  // it pulls away more slowly
    TrainMovement& wagon = vehicle("wagon", "wagon", {7, 0, 20}, 0, 2);
    frames(60);
    EXPECT_EQ(wagon.locomotive.get(), &blue);
    EXPECT_EQ(wagon.vel_act, blue.vel_act);
    EXPECT_NE(wagon.vel_act, red.vel_act);
    EXPECT_EQ(wagon.estado_tren, TrainMovement::ESTADO_PARADO) << "wagons keep state 1";
    // The wagon's front bogie starts at 8.5 and the locomotive's rear one at 11, so the difference
    // must still be -2.5. Lagging by a step, or copying the speed late, would stretch it.
    EXPECT_NEAR(wagon.train_del->nextx - blue.train_tras->nextx, 7 + 1.5f - (12.5f - 1.5f), 1e-3)
        << "the gap stays as it was laid";
}

TEST_F(TrainMovementTest, TheFourthDerailedLocomotiveGrantsTheAchievement) {
    // Four dead ends of different lengths, so the trains run off one after another; a wagon on a
    // fifth line derails too but is no locomotive.
    for (int i = 0; i < 4; ++i) line(0, 1 + i, 20.0f * i);
    TrainMovement* trains[4];
    for (int i = 0; i < 4; ++i)
        trains[i] = &vehicle("locomotive", "train_" + std::to_string(i), {2.5f, 0, 20.0f * i}, 0, i + 1);
    int derailed = 0;
    while (derailed < 4) {
        const int before = derailed;
        // `derailed` is also the index of the next train to run off, as the shortest line was laid
        // first.
        runUntil([&] { return trains[derailed]->descarrilado != 0; }, 600);
        ASSERT_EQ(trains[derailed]->descarrilado, 1);
        ++derailed;
        for (int i = derailed; i < 4; ++i) ASSERT_EQ(trains[i]->descarrilado, 0) << "one at a time";
        EXPECT_EQ(WorldUpdater::num_trenes_descarrilados, before + 1);
        // Checked after every wreck, so a grant that comes too early, at the third, fails just as
        // a missing one does.
        EXPECT_EQ(granted(Logros::blow_4_trains), derailed == 4) << derailed << " derailed";
    }
}

TEST_F(TrainMovementTest, TheFourthWrongDestinationGrantsTheAchievement) {
    // Four lines, each ending in a stop of colour 4 a little further on than the last, so the
    // trains of colours 1 to 3 and a ghost come to rest one after another.
    TrainMovement* trains[4];
    for (int i = 0; i < 4; ++i) {
        const float z = 20.0f * i;
        line(0, 3 + i, z);
        for (int x = 4 + i; x <= 6 + i; ++x) {
            Railway_1x1& stop = straight({5.0f * x, 0, z});
            stop.frenando = true;
            stop.color = 4;
        }
        // (i + 1) % 4 gives the colours 1, 2, 3 and 0. None of them is the stops' colour 4, so
        // each train ends at a wrong destination, the ghost included.
        trains[i] = &vehicle("locomotive", "train_" + std::to_string(i), {2.5f, 0, z}, 0, (i + 1) % 4);
    }
    for (int i = 0; i < 4; ++i) {
        // The first stop begins at x = 17.5 and each further one 5 later, so the trains come to
        // rest, and are counted, in the order of the index.
        runUntil([&] { return trains[i]->finalizado; }, 900);
        ASSERT_TRUE(trains[i]->finalizado) << i;
        EXPECT_EQ(WorldUpdater::num_trenes_equibocados, i + 1);
        EXPECT_EQ(granted(Logros::diferent_stations_4), i == 3) << i + 1 << " wrong";
    }
    EXPECT_EQ(WorldUpdater::error_cause, "WRONG_DESTINATION");
}

TEST_F(TrainMovementTest, ASecondTeleportWithinOneSecondIsIgnored) {
    line(0, 20);
    line(0, 20, 30);
    TrainMovement& train = vehicle("locomotive", "train", {2.5f, 0, 0});
    frames(10);
    // Inside the first second of play: the first teleport is not held back by one that never was.
    ASSERT_LT(engine.time().time(), 1);
    // The call only notes the target and sets `jumping`; the move is made in the next frame, which
    // is why the position is checked after it.
    train.jump({20, 4.4f, 30}, 90);
    ASSERT_TRUE(train.jumping);
    frame();
    EXPECT_FALSE(train.jumping);
    EXPECT_NEAR(glm::distance(train.gameObject().position(), fw::Vec3(20, 4.4f, 30)), 0, 1e-4);
    EXPECT_NEAR(train.gameObject().heading(), 90, 1e-3);
    // An object heading of 90 means running along +x, since `vehicle()` turns the object to 90
    // minus the direction. The running direction, kept in `last_ang`, is therefore 0.
    EXPECT_NEAR(train.last_ang, 0, 1e-5) << "running along +x on its new line";

    frames(20);  // 0.4 s later
    train.jump({60, 4.4f, 0}, 90);
    EXPECT_FALSE(train.jumping) << "ignored";
    frame();
    EXPECT_NEAR(train.gameObject().position().z, 30, 1e-4);
    // 52 frames, 1.04 s, have now passed since the accepted jump but only 0.62 s since the ignored
    // one. The next jump is taken, so an ignored call does not start the wait again.
    frames(30);  // 1 s after the first
    train.jump({30, 4.4f, 0}, 90);
    EXPECT_TRUE(train.jumping);
    frames(10);
    EXPECT_NEAR(train.gameObject().position().z, 0, 1e-4);
    // Past the x = 30 it landed on: the train goes on running after the teleport.
    EXPECT_GT(train.gameObject().position().x, 30);
    EXPECT_EQ(train.descarrilado, 0);
}

TEST_F(TrainMovementTest, StartUpHidesTheEndOfRunEffectsAndPicksTheDepartureSoundByName) {
    // The last two templates share one clip, so four vehicles have three different sounds between
    // them.
    const struct {
        const char* templateName;
        const char* clip;
    } cases[] = {{"locomotive", "tren_arranca"},
                 {"locomotive_mod", "tren_arranca_mod"},
                 {"locomotive_ave", "tren_arranca_ave"},
                 {"locomotive_fut", "tren_arranca_ave"}};
    float z = 0;
    std::vector<TrainMovement*> trains;
    for (const auto& c : cases) {
        line(0, 10, z);
        trains.push_back(&vehicle(c.templateName, c.templateName, {2.5f, 0, z}));
        z += 20;
    }
    frame();
    for (std::size_t i = 0; i < trains.size(); ++i) {
        SCOPED_TRACE(cases[i].templateName);
        EXPECT_EQ(trains[i]->starting_clip, cases[i].clip);
        for (const char* child :
             {"flag", "explosion", "fum", "explode_plane", "burned_floor", "fireworks", "contact_shadow"})
            EXPECT_FALSE(shown(*trains[i], child)) << child;
        EXPECT_TRUE(shown(*trains[i], "Particle System"));
        EXPECT_NEAR(trains[i]->wheelsPosPercent, 0.5f, 1e-5);
    }
    frames(50);  // each departs after a random wait of under 1 s
    for (const auto& c : cases) EXPECT_GE(played(c.clip), 1) << c.clip;
    // Together with the line above: four departures in all, so no vehicle sounds twice and the
    // shared clip plays for both of its trains.
    EXPECT_EQ(played("tren_arranca") + played("tren_arranca_mod") + played("tren_arranca_ave"), 4);
}

TEST_F(TrainMovementTest, InTheMenuSceneOnlyTheFirstColourSoundsItsDepartureAndNoWreckExplodes) {
    // The scene's name is what makes this the menu, so it is replaced before any vehicle is laid
    // and starts up.
    engine.replaceScene(std::make_unique<fw::Scene>("intro_level", 1));
    line(0, 2);
    line(0, 2, 20);
    TrainMovement& first = vehicle("locomotive", "first", {2.5f, 0, 0}, 0, 1);
    TrainMovement& second = vehicle("locomotive_mod", "second", {2.5f, 0, 20}, 0, 2);
    // Waits for both wrecks. The first needs about 2.9 s to run off its track, longer than the
    // random wait before a departure sounds, so that sound is no longer pending when it is
    // counted.
    runUntil([&] { return first.descarrilado != 0 && second.descarrilado != 0; }, 600);
    ASSERT_EQ(second.descarrilado, 1);
    // Leaves time for an explosion sound that follows the wreck by some frames.
    frames(20);
    EXPECT_EQ(played("tren_arranca"), 1);
    EXPECT_EQ(played("tren_arranca_mod"), 0);
    EXPECT_EQ(played("explosion"), 0);
}

TEST_F(TrainMovementTest, BrakingThrowsSparksFromBothSidesOfALocomotiveAndNoneFromAWagon) {
    line(0, 12);
    for (int x = 13; x <= 16; ++x) straight({5.0f * x, 0, 0}).frenando = true;
    TrainMovement& train = vehicle("locomotive", "train", {12.5f, 0, 0});
    TrainMovement& wagon = vehicle("wagon", "wagon", {7, 0, 0});
    frame();
    auto sparksOf = [](const TrainMovement& t) {
        std::vector<fw::ParticleSystem*> found;
        // A wheel set, or the sparks on it, may be absent, as on the wagon; only those present are
        // collected.
        for (const WheelMovement* side : {t.wheelsRight.get(), t.wheelsLeft.get()})
            if (side && side->sparks) found.push_back(side->sparks.get());
        return found;
    };
    ASSERT_EQ(sparksOf(train).size(), 2u);
    EXPECT_TRUE(sparksOf(wagon).empty());
    // The sparks exist from the start but have thrown nothing yet, so the particles found later
    // come from the braking.
    for (const fw::ParticleSystem* s : sparksOf(train)) EXPECT_EQ(s->particleCount(), 0);
    runUntil([&] { return train.estado_tren == TrainMovement::ESTADO_FRENANDO; }, 600);
    frames(3);
    for (const fw::ParticleSystem* s : sparksOf(train)) EXPECT_GT(s->particleCount(), 0);
    EXPECT_EQ(played("tren_freno"), 1);
}

TEST_F(TrainMovementTest, AStraightNamesTheTrainWhoseFrontBogieIsOnIt) {
    line(0, 6);
    TrainMovement& train = vehicle("locomotive", "train", {2.5f, 0, 0});
    frame();
    // The checks below take the pieces in the order they were laid: index i is the cell centred at
    // x = 5 * i.
    const std::vector<Railway_1x1*> rails = engine.findObjectsOfType<Railway_1x1>();
    // The rear bogie stands here, at x = 1, and still the piece names no train: only the front
    // bogie counts.
    EXPECT_EQ(rails[0]->getTrain(), nullptr);
    EXPECT_EQ(rails[1]->getTrain(), &train) << "front bogie at x = 4, in the cell centred at 5";
    // Two seconds carry the front bogie from 4 to about 8, over the border at 7.5. The piece it
    // has left must have let go of the train and the next one must name it.
    frames(100);
    for (Railway_1x1* rail : rails) {
        const bool under = rail->currentTrainWheel.get() == train.train_del.get();
        EXPECT_EQ(rail->getTrain(), under ? &train : nullptr);
    }
}

TEST_F(TrainMovementTest, ADerailingTrainThrowsEveryCowAwayAtFiveThousandOverTheSquaredDistance) {
    line(0, 2);  // the track ends at x = 12.5
    TrainMovement& train = vehicle("locomotive", "train", {2.5f, 0, 0});
    fw::Rigidbody* cows[2];
    const fw::Vec3 places[2] = {{14, 3.7f, 9}, {40, 3.7f, -12}};  // about 10 and 30 from the wreck
    for (int i = 0; i < 2; ++i) {
        fw::GameObject* cow = engine.instantiate("Cow", places[i], fw::Quat(1, 0, 0, 0));
        ASSERT_NE(cow, nullptr);
        cows[i] = cow->getComponent<fw::Rigidbody>();
    }
    // The train derails in the step that finds its bogie off the end, before it is placed again:
    // it is thrown from where the last step left it.
    fw::Vec3 from = train.gameObject().position();
    while (train.descarrilado == 0 && engine.time().time() < 10) {
        // Read before every frame, so when the loop ends it holds the place from which the train
        // was thrown, not where the physics has moved it since.
        from = train.gameObject().position();
        frame();
    }
    ASSERT_EQ(train.descarrilado, 1);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const fw::Vec3 away = places[i] - from;
        const float d = glm::length(away);
        // The direction at length 1, times 5000 / d². For the near cow, some 9.5 away, that is
        // about 55 units a second; for the far one, some 31 away, about 5.
        const fw::Vec3 thrown = away / d * (5000 / (d * d));
        const fw::Vec3 v = cows[i]->velocity();
        // The tolerance is a thousandth of the throw, so the same check suits the fast cow and the
        // slow one.
        EXPECT_NEAR(v.x, thrown.x, 1e-3f * glm::length(thrown));
        EXPECT_NEAR(v.z, thrown.z, 1e-3f * glm::length(thrown));
        EXPECT_NEAR(v.y, thrown.y - 9.81f * 0.02f, 1e-3f * glm::length(thrown) + 1e-3f)
            << "and falling since";
        EXPECT_TRUE(cows[i]->useGravity);
    }
    EXPECT_GT(glm::length(cows[0]->velocity()), 40.0f) << "the near cow flies";
    EXPECT_TRUE(granted(Logros::blow_cow));
    int moos = 0;  // from the train's own sound player: only for the cow within 25
    for (const fw::SoundStart& s : audio.soundsStarted())
        moos += s.clip == "cow" && s.owner.rfind("train/", 0) == 0;
    EXPECT_EQ(moos, 1);
}

TEST_F(TrainMovementTest, ACowRightWhereTheTrainDerailsIsNotThrownAnywhere) {
    // No way to point from the train to it: it stays, rather than fly off at an infinite speed.
    line(0, 4);
    TrainMovement& train = vehicle("locomotive", "train", {2.5f, 0, 0});
    frame();
    // The cow shares the train's position exactly. The distance is 0, and both the direction and
    // 5000 / d² would be divisions by zero.
    fw::GameObject* cow = engine.instantiate("Cow", train.gameObject().position(), fw::Quat(1, 0, 0, 0));
    ASSERT_NE(cow, nullptr);
    // Called directly, with no frame afterwards, so gravity has not acted on the cow and its
    // velocity can be compared with exact zeros.
    train.descarrilar();
    const fw::Vec3 v = cow->getComponent<fw::Rigidbody>()->velocity();
    EXPECT_EQ(v, fw::Vec3(0, 0, 0));
    EXPECT_FALSE(granted(Logros::blow_cow));
}

TEST_F(TrainMovementTest, AHeadingChangeAcrossTheHalfTurnIsMeasuredTheShortWay) {
    // Running towards -x the heading sits at +-180 degrees: a step from just across that line is a
    // change of (360 - the raw difference) degrees, accepted up to 20.
    for (const auto& [degrees, derails] : std::vector<std::pair<float, bool>>{{19.6f, false}, {25, true}}) {
        SCOPED_TRACE(degrees);
        engine.clear();
        line(0, 10);
        TrainMovement& train = vehicle("locomotive", "train", {40, 0, 0}, 180);
        engine.time().setTimeScale(1);
        frames(5);
        ASSERT_EQ(train.descarrilado, 0);
        const float now = train.last_ang, turn = degrees * kPi / 180;
        ASSERT_NEAR(std::fabs(now), kPi, 1e-3f) << "heading along -x";
        // Puts the remembered heading just across the half turn. With the heading at 180 and a
        // turn of 19.6 it becomes -160.4: a raw difference of 340.4, but only 19.6 the short way.
        // The other branch is the mirror image, for a heading that came out as -180.
        train.last_ang = now > 0 ? now - 2 * kPi + turn : now + 2 * kPi - turn;
        frame();
        EXPECT_EQ(train.descarrilado != 0, derails);
    }
}

}  // namespace
