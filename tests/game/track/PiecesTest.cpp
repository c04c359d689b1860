// What each rail piece registers and hands to the bogies that enter and leave it.

#include "TrackFixture.hpp"

#include "game/track/Railway_1x1.hpp"
#include "game/track/Railway_1x1_cross.hpp"
#include "game/track/Railway_2x2_curve.hpp"
#include "game/track/Railway_ramp.hpp"
#include "game/track/SemaforoBase.hpp"
#include "game/track/TrackGrid.hpp"

#include <array>

namespace {

// Counts the taps a traffic light is asked to act on.
class CountingLight : public SemaforoBase {
public:
    // Only counts, so a test can tell from the number whether a tap on the track reached the
    // light.
    void changeSemaforo() override { ++changes; }
    int changes = 0;
};

// Adds nothing of its own: the engine and the helpers that lay pieces and bogies come from
// TrackTest.
class PiecesTest : public TrackTest {};

TEST_F(PiecesTest, CurveAtTheOriginHasItsCentreAndEndsWhereTheLayoutSays) {
    Railway_2x2_curve& curve = lay<Railway_2x2_curve>("curve", {0, 0, 0});
    TrainWheelsMove& wheels = bogie("bogie", {0, 4.4f, 0});
    frame();
    // The ends used below follow from this centre and the arc's radius of 7.85: 5.3033 - 7.85 =
    // -2.5467, once along x for the first end and once along z for the second.
    EXPECT_NEAR(curve.cx, 5.3033, 1e-4);
    EXPECT_NEAR(curve.cz, 5.3033, 1e-4);
    EXPECT_FLOAT_EQ(curve.ang, 0.0f);

    // Entered at its first end (the +z edge) the bogie runs from there; at its second (the +x
    // edge) it runs back from that one. Either way it stands on the end it came in by.
    struct Case {
        float x, z;
        int sentido;
    } ends[] = {{-2.5467f, 5.3033f, 0}, {5.3033f, -2.5467f, 1}};
    // The bogie is put exactly on an end each time, so the distance run must come out as 0 and the
    // position must not move.
    for (const Case& end : ends) {
        wheels.nextx = end.x;
        wheels.nextz = end.z;
        curve.OnTriggerEnterNew(wheels.gameObject());
        EXPECT_EQ(wheels.tipo_via, 2);
        EXPECT_EQ(wheels.sentido, end.sentido);
        EXPECT_NEAR(wheels.distance, 0, 1e-3);
        EXPECT_NEAR(wheels.nextx, end.x, 1e-3);
        EXPECT_NEAR(wheels.nextz, end.z, 1e-3);
    }

    // A quarter of the circle takes the bogie from one end to the other.
    wheels.sentido = 0;
    // With the distance set by hand, the point worked out depends on it alone: 0 gives the first
    // end, and 7.85 * pi / 2, about 12.33, gives the second.
    wheels.distance = 0;
    wheels.calculateNextPoint(0, 0);
    EXPECT_NEAR(wheels.result.x, -2.5467, 1e-3);
    EXPECT_NEAR(wheels.result.z, 5.3033, 1e-3);
    wheels.distance = 7.85f * TrackGrid::HALF_PI;
    wheels.calculateNextPoint(0, 0);
    EXPECT_NEAR(wheels.result.x, 5.3033, 1e-3);
    EXPECT_NEAR(wheels.result.z, -2.5467, 1e-3);
    EXPECT_FLOAT_EQ(wheels.result.y, 4.4f) << "an arc keeps the height";

    curve.OnTriggerExitNew(wheels.gameObject());
    EXPECT_EQ(wheels.tipo_via, 0);
}

TEST_F(PiecesTest, CurveEntryPicksTheNearerEndAndSnapsOntoTheArc) {
    Railway_2x2_curve& curve = lay<Railway_2x2_curve>("curve", {2.5f, 0, 2.5f}, 90);
    TrainWheelsMove& wheels = bogie("bogie", {0, 4.4f, 0});
    frame();
    // The expected centre comes from the layout rules rather than from the piece. Note the units:
    // the curve is laid with its heading in degrees, while curveCentre takes radians.
    const glm::dvec3 c = curveCentre({2.5f, 0, 2.5f}, kPi / 2);
    EXPECT_NEAR(curve.cx, c.x, 1e-4);
    EXPECT_NEAR(curve.cz, c.z, 1e-4);

    // Heading 90: the arc runs from angle pi/2 (first end) to pi (second end) about its centre.
    struct Case {
        // The quarter turn has its middle at pi / 4, about 0.785 rad from either end, so 0.7 falls
        // just short of where the choice of end would flip. The distance is the angle from the
        // chosen end times 7.85, whatever the radial offset: 0.1 gives 0.785 and 0.7 gives 5.495.
        double angle;   // where the bogie stands, seen from the centre
        double offset;  // off the arc, radially
        int sentido;
        double distance;
    } cases[] = {
        {kPi / 2 + 0.1, 0.05, 0, 0.785},
        {kPi / 2 + 0.7, -0.2, 0, 5.495},
        {kPi - 0.1, 0.1, 1, 0.785},
        {kPi - 0.7, 0, 1, 5.495},
    };
    for (const Case& k : cases) {
        const double r = 7.85 + k.offset;
        wheels.nextx = static_cast<float>(c.x + r * std::cos(k.angle));
        wheels.nextz = static_cast<float>(c.z + r * std::sin(k.angle));
        curve.OnTriggerEnterNew(wheels.gameObject());
        EXPECT_EQ(wheels.sentido, k.sentido) << k.angle;
        EXPECT_NEAR(wheels.distance, k.distance, 1e-3) << k.angle;
        // Together these two checks say the snap is purely radial: the bogie goes back to radius
        // 7.85 and keeps its angle about the centre.
        EXPECT_NEAR(std::hypot(wheels.nextx - c.x, wheels.nextz - c.z), 7.85, 1e-4) << k.angle;
        EXPECT_NEAR(std::atan2(wheels.nextz - c.z, wheels.nextx - c.x), k.angle, 1e-4) << k.angle;
    }
}

TEST_F(PiecesTest, RampRegistersFiveCellsOverTwoLevelsAndBuildsItsPath) {
    struct Case {
        float heading;
        std::vector<std::array<int, 3>> cells;
        fw::Vec3 first, last;
    } cases[] = {
        {0,
         {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {3, 0, 0}, {4, 0, 0}},
         {-2.5f, 15.4f, 0},
         {22.5f, 4.4f, 0}},
        {90,
         {{0, 1, 0}, {0, 1, -1}, {0, 1, -2}, {0, 1, -3}, {0, 0, -3}, {0, 0, -4}},
         {0, 15.4f, 2.5f},
         {0, 4.4f, -22.5f}},
        {180,
         {{0, 1, 0}, {-1, 1, 0}, {-2, 1, 0}, {-3, 1, 0}, {-3, 0, 0}, {-4, 0, 0}},
         {2.5f, 15.4f, 0},
         {-22.5f, 4.4f, 0}},
    };
    fw::GameObject& probe = engine.createObject("probe");
    for (const Case& c : cases) {
        // Each heading starts from an empty index. Cells left by the ramp before would otherwise
        // add to the count of six checked below.
        ViasIndex::clearInstance();
        Railway_ramp& ramp = lay<Railway_ramp>("ramp", {0, 11, 0}, c.heading);
        frame();
        ViasIndex& index = ViasIndex::getInstance();
        // Column 3 is registered on both levels, where the ramp passes from the upper to the lower
        // one, so five columns make six cells. The size check after the loop rules out any extra
        // cell.
        for (const auto& [x, y, z] : c.cells)
            EXPECT_EQ(index.checkViaIndex(x, y, z, probe, nullptr), &ramp)
                << c.heading << ": " << x << "," << y << "," << z;
        EXPECT_EQ(index.vias_index->size(), 6u) << c.heading;

        // This has to stop the test on failure, because the loop below indexes 26 points without
        // checking again.
        ASSERT_EQ(ramp.points.size(), 26u);
        // The control points are asked for by grid cell, so the ramp's height of 11 units is level
        // 1 here.
        const std::vector<glm::dvec3> expected = rampControlPoints(0, 1, 0, c.heading * kPi / 180);
        for (std::size_t i = 0; i < 26; ++i) {
            EXPECT_NEAR(ramp.points[i].x, expected[i].x, 1e-5) << i;
            EXPECT_NEAR(ramp.points[i].y, expected[i].y, 1e-5) << i;
            EXPECT_NEAR(ramp.points[i].z, expected[i].z, 1e-5) << i;
        }
        // The path runs from edge to edge, not from cell centre to cell centre: at heading 0 it
        // goes from -2.5 to 22.5, five cells of 5 units, and drops one level of 11, from 15.4 to
        // 4.4.
        EXPECT_NEAR(ramp.points.front().x, c.first.x, 1e-5);
        EXPECT_FLOAT_EQ(ramp.points.front().y, c.first.y);
        EXPECT_NEAR(ramp.points.front().z, c.first.z, 1e-5);
        EXPECT_NEAR(ramp.points.back().x, c.last.x, 1e-5);
        EXPECT_FLOAT_EQ(ramp.points.back().y, c.last.y);
        EXPECT_NEAR(ramp.points.back().z, c.last.z, 1e-5);
        // The next case lays its ramp at the same spot, so this one is destroyed and given a frame
        // to go first.
        ramp.gameObject().destroy();
        frame();
    }
}

TEST_F(PiecesTest, RampHandsOverItsPathAndTheBogieTakesTheNearerEnd) {
    Railway_ramp& ramp = lay<Railway_ramp>("ramp", {0, 11, 0});
    TrainWheelsMove& wheels = bogie("bogie", {-2.4f, 15.4f, 0.02f});
    frame();
    ramp.OnTriggerEnterNew(wheels.gameObject());
    EXPECT_EQ(wheels.tipo_via, 7);
    EXPECT_EQ(wheels.points.size(), 26u);
    EXPECT_EQ(wheels.sentido, 0);
    EXPECT_NEAR(wheels.distance, std::hypot(0.1, 0.02), 1e-5) << "measured in x and z only";

    // Now 0.2 short of the far end at 22.5. nextz is not set again: the 0.02 from the first
    // placement is still part of the expected distance, so entering the ramp must not have pulled
    // the bogie sideways onto the path.
    wheels.nextx = 22.3f;
    wheels.nexty = 4.4f;
    ramp.OnTriggerEnterNew(wheels.gameObject());
    EXPECT_EQ(wheels.sentido, 1);
    EXPECT_NEAR(wheels.distance, std::hypot(0.2, 0.02), 1e-5);

    ramp.OnTriggerExitNew(wheels.gameObject());
    EXPECT_EQ(wheels.tipo_via, 0);
}

TEST_F(PiecesTest, StraightHandsOverBrakeStrengthColourAndStopMarkers) {
    // The rocky straight becomes a child of this object, and it is the one piece below expected to
    // set is_rocks.
    fw::GameObject& rocks = engine.createObject("Railway_rocks");
    Railway_1x1& plain = lay<Railway_1x1>("plain", {0, 0, 0});
    Railway_1x1& stop = lay<Railway_1x1>("stop", {5, 0, 0}, 90);
    Railway_1x1& rocky = lay<Railway_1x1>("rocky", {10, 0, 0});
    rocky.gameObject().setParent(&rocks);
    plain.color = 3;
    stop.frenando = true;
    stop.velocidadFrenado = 0.5f;
    // Even a null light marks the straight as a stop: the cases below expect is_semaf to be true
    // for both pieces that get this call.
    stop.setSemaforo(nullptr);
    rocky.setSemaforo(nullptr);
    rocky.frenando = true;
    TrainWheelsMove& front = bogie("front", {0, 4.4f, 0}, 0);
    TrainWheelsMove& rear = bogie("rear", {0, 4.4f, 0}, 1);
    frame();

    struct Case {
        Railway_1x1* piece;
        bool frenando;
        float strength;
        int color;
        bool semaf, rocks;
        float cx, ang;
    } cases[] = {
        {&plain, false, 1, 3, false, false, 0, 0},
        {&stop, true, 0.5f, 0, true, false, 5, TrackGrid::HALF_PI},
        {&rocky, true, 1, 0, true, true, 10, 0},
    };
    for (const Case& c : cases) {
        const std::string name = c.piece->gameObject().name();
        // Both flags start out true so that the plain straight has to clear them. Had they started
        // false, a piece that never wrote them would pass too.
        front.is_semaf = front.is_rocks = true;  // left over from an earlier piece
        c.piece->OnTriggerEnterNew(front.gameObject());
        EXPECT_EQ(front.tipo_via, 1) << name;
        EXPECT_FLOAT_EQ(front.cx, c.cx) << name;
        EXPECT_FLOAT_EQ(front.ang, c.ang) << name;
        EXPECT_EQ(front.frenando, c.frenando) << name;
        EXPECT_FLOAT_EQ(front.frenado_velocidad, c.strength) << name;
        EXPECT_EQ(front.color_via, c.color) << name;
        EXPECT_EQ(front.is_semaf, c.semaf) << name;
        EXPECT_EQ(front.is_rocks, c.rocks) << name;
        EXPECT_EQ(c.piece->currentTrainWheel.get(), &front) << name;

        c.piece->OnTriggerEnterNew(rear.gameObject());
        EXPECT_EQ(c.piece->currentTrainWheel.get(), &front) << name << ": a rear bogie is not recorded";
        // A rear bogie leaving must not wipe the record either, since the front one is still noted
        // on the piece.
        c.piece->OnTriggerExitNew(rear.gameObject());
        EXPECT_EQ(c.piece->currentTrainWheel.get(), &front) << name;

        c.piece->OnTriggerExitNew(front.gameObject());
        EXPECT_EQ(front.tipo_via, 0) << name;
        EXPECT_EQ(front.color_via, 0) << name;
        EXPECT_EQ(c.piece->currentTrainWheel.get(), nullptr) << name;
    }
}

TEST_F(PiecesTest, PiecesIgnoreObjectsThatAreNotBogies) {
    Railway_1x1& straight = lay<Railway_1x1>("straight", {0, 0, 0});
    Railway_1x1_cross& cross = lay<Railway_1x1_cross>("cross", {5, 0, 0});
    Railway_2x2_curve& curve = lay<Railway_2x2_curve>("curve", {12.5f, 0, 2.5f});
    Railway_ramp& ramp = lay<Railway_ramp>("ramp", {25, 0, 0});
    TrainWheelsMove& wheels = bogie("bogie", {0, 4.4f, 0});
    // The object keeps its TrainWheelsMove component and only its tag changes, so it is the tag
    // that must make the pieces ignore it.
    wheels.gameObject().setTag("Player");
    frame();
    // 5 is a marker that no piece here writes: entering sets 1, 2 or 7 and leaving sets 0, so any
    // handling of the object would show.
    wheels.tipo_via = 5;
    for (Railway* piece : std::initializer_list<Railway*>{&straight, &cross, &curve, &ramp}) {
        piece->OnTriggerEnterNew(wheels.gameObject());
        EXPECT_EQ(wheels.tipo_via, 5) << piece->gameObject().name();
        piece->OnTriggerExitNew(wheels.gameObject());
        EXPECT_EQ(wheels.tipo_via, 5) << piece->gameObject().name();
    }
    EXPECT_EQ(straight.currentTrainWheel.get(), nullptr);
    EXPECT_TRUE(wheels.points.empty());
}

TEST_F(PiecesTest, BrakingAndReleasingReachesTheTrainStandingOnTheStraight) {
    Railway_1x1& straight = lay<Railway_1x1>("straight", {0, 0, 0});
    straight.velocidadFrenado = 2;
    TrainWheelsMove& front = bogie("front", {0, 4.4f, 0}, 0);
    frame();

    // With no train to tell, the straight has to remember the order itself. The bogie entering
    // next picks it up.
    straight.setFrenando(true);  // nobody on it yet
    EXPECT_FALSE(front.frenando);

    straight.OnTriggerEnterNew(front.gameObject());
    EXPECT_TRUE(front.frenando);
    straight.setFrenando(false);
    EXPECT_FALSE(front.frenando) << "a train held on the straight is let go at once";
    // An arbitrary strength that differs from the straight's 2, so the last check proves that
    // braking again hands the strength over along with the flag.
    front.frenado_velocidad = 7;
    straight.setFrenando(true);
    EXPECT_TRUE(front.frenando);
    EXPECT_FLOAT_EQ(front.frenado_velocidad, 2.0f);
}

TEST_F(PiecesTest, ATapOnAStraightActsOnItsLightIfItHasOne) {
    Railway_1x1& straight = lay<Railway_1x1>("straight", {0, 0, 0});
    CountingLight& light = engine.createObject("light").addComponent<CountingLight>();
    frame();

    straight.onTapReleased();
    EXPECT_EQ(light.changes, 0);
    EXPECT_FALSE(straight.is_semaforo);

    straight.setSemaforo(&light);
    EXPECT_TRUE(straight.is_semaforo);
    straight.onTapReleased();
    straight.onTapReleased();
    EXPECT_EQ(light.changes, 2);

    // From the next frame on, the reference to the light must not be used. The test therefore
    // looks only at the straight, whose own handle has to read as null.
    light.gameObject().destroy();
    frame();
    straight.onTapReleased();  // the light is gone: nothing to act on
    EXPECT_EQ(straight.semaf.get(), nullptr);
}

TEST_F(PiecesTest, ACrossingKeepsTheHeadingTheBogieArrivedWith) {
    Railway_1x1_cross& cross = lay<Railway_1x1_cross>("cross", {0, 0, 0});
    // The front bogie is 0.1 inside the crossing's edge at z = 2.5 and the rear one 3 units behind
    // it, so the pair points towards -z.
    TrainWheelsMove& front = bogie("front", {0, 4.4f, 2.4f}, 0);
    TrainWheelsMove& rear = bogie("rear", {0, 4.4f, 5.4f}, 1);
    front.setOtherWheels(&rear);
    rear.setOtherWheels(&front);
    frame();

    // Off a straight along z (heading 270), going towards -z.
    front.setTipoVia(0, 0, 5, 270 * TrackGrid::DEG_TO_RAD, false);
    // Headings 270 and 90 lie along the same line, and the crossing hands over the quarter-turn
    // form. The way the pair runs along that line is carried by sentido.
    cross.OnTriggerEnterNew(front.gameObject());
    EXPECT_EQ(front.tipo_via, 1) << "a crossing is followed as a straight";
    EXPECT_FLOAT_EQ(front.ang, TrackGrid::HALF_PI);
    EXPECT_EQ(front.sentido, 0);
    EXPECT_NEAR(front.distance, 0.1, 1e-5);

    // Off a straight along x, going towards +x.
    front.nextx = -2.4f;
    // Both bogies are moved, so the pair now lies along x with the front one leading towards +x,
    // again 0.1 inside the edge, this time at x = -2.5.
    front.nextz = 0;
    rear.nextx = -5.4f;
    rear.nextz = 0;
    front.setTipoVia(0, -5, 0, 0, false);
    cross.OnTriggerEnterNew(front.gameObject());
    EXPECT_FLOAT_EQ(front.ang, 0);
    EXPECT_EQ(front.sentido, 1);
    EXPECT_NEAR(front.distance, 0.1, 1e-5);

    cross.OnTriggerExitNew(front.gameObject());
    EXPECT_EQ(front.tipo_via, 0);
}

}  // namespace
