// The bogie follower on each kind of geometry, its cell lookups, and what it does off the track.

#include "TrackFixture.hpp"

#include "game/track/BolaLogger.hpp"
#include "game/track/CatmullRomPath.hpp"
#include "game/track/Railway_1x1.hpp"
#include "game/track/Railway_ramp.hpp"
#include "game/track/TrackGrid.hpp"

namespace {

// Drives front and rear bogies over straights, crossings, arcs, a ramp and empty ground, and
// checks where each step puts them. A step has three stages: UpdateVia finds the piece under the
// object, setTipoVia stores the kind, heading, direction and entry distance, and
// calculateNextPoint turns distance along the piece into a point. Some tests run the chain through
// moveNextPoint, while others call one stage directly with hand-set fields. Call frame() before
// stepping, because it sets the 0.02 s step that makes speed 10 move 0.2 units.
class TrainWheelsMoveTest : public TrackTest {
protected:
    // A front and a rear bogie, paired as a train controller pairs them.
    void pair(fw::Vec3 frontAt, fw::Vec3 rearAt) {
        // Both bogies must exist before they are linked, and the link goes both ways because each
        // one reads the vehicle's direction from the pair.
        front = &bogie("front", frontAt, 0);
        rear = &bogie("rear", rearAt, 1);
        front->setOtherWheels(rear);
        rear->setOtherWheels(front);
    }
    // Hands back the calls noted since the last take and leaves the journal empty, so each check
    // sees just its own step.
    std::vector<std::string> take() { return std::exchange(journal, {}); }

    // Null until pair() runs. A test that builds its own bogies must not use them.
    TrainWheelsMove* front = nullptr;
    TrainWheelsMove* rear = nullptr;
    std::vector<std::string> journal;
};

TEST_F(TrainWheelsMoveTest, AStraightEnteredAtSevenPointSix) {
    lay<Railway_1x1>("straight", {10, 0, 0});
    pair({7.6f, 4.4f, 0}, {4.6f, 4.4f, 0});
    frame();  // pieces register, bogies take their start points; dt is now 0.02

    // The straight is centred on x = 10 and 5 long, so it begins at 7.5. A bogie at 7.6 is
    // therefore 0.1 along it.
    front->UpdateVia();
    EXPECT_EQ(front->tipo_via, 1);
    EXPECT_EQ(front->sentido, 1);
    EXPECT_NEAR(front->distance, 0.1, 1e-5);
    EXPECT_FLOAT_EQ(front->nextx, 7.6f) << "entering a straight does not move the bogie";

    front->moveNextPoint(10);
    EXPECT_NEAR(front->nextx, 7.8, 1e-5);
    EXPECT_FLOAT_EQ(front->nextz, 0);
    EXPECT_FLOAT_EQ(front->nexty, 4.4f);
    EXPECT_NEAR(front->distance, 0.3, 1e-5);
    EXPECT_NEAR(front->inc, 0.2, 1e-6);
    // The step covers 0.2 in 0.02 s, which is 10 per second, and half of that is stored. This is
    // the speed used for coasting once no piece guides the bogie.
    EXPECT_NEAR(front->last_vx, 5.0, 1e-3) << "the estimate is half the speed";
}

TEST_F(TrainWheelsMoveTest, HeadingsSnapToQuarterTurnsAndStraightsFoldThem) {
    pair({0, 4.4f, 0}, {-3, 4.4f, 0});
    frame();
    const float deg = TrackGrid::DEG_TO_RAD;
    struct Case {
        const char* what;
        int tipo;
        float heading;  // handed over by the piece, radians
        float before;   // the bogie's heading before
        int storedKind;
        float ang;  // after
    } cases[] = {
        {"straight, heading 0", 1, 0, 1, 1, 0},
        {"straight, heading 90", 1, 90 * deg, 0, 1, TrackGrid::HALF_PI},
        {"straight, heading 180 runs along x", 1, 180 * deg, 0, 1, 0},
        {"straight, heading 270 runs along z", 1, 270 * deg, 0, 1, TrackGrid::HALF_PI},
        {"straight, heading 359.9", 1, 359.9f * deg, 0, 1, 0},
        {"straight, heading 44 snaps to 0", 1, 44 * deg, 0, 1, 0},
        {"straight, heading 46 snaps to 90", 1, 46 * deg, 0, 1, TrackGrid::HALF_PI},
        {"long straight, heading 270", 4, 270 * deg, 0, 4, TrackGrid::HALF_PI},
        // The vehicle points along x (front bogie at 0, rear at -3): a crossing takes it along x
        // whatever the heading of the piece before (a curve's may lie across) and its own.
        {"crossing after heading 0", 3, TrackGrid::HALF_PI, 0, 1, 0},
        {"crossing after a curve's heading of 90", 3, 0, TrackGrid::HALF_PI, 1, 0},
        {"crossing after a curve's heading of 270", 3, TrackGrid::HALF_PI, 3 * TrackGrid::HALF_PI, 1, 0},
        {"ramp, heading 180", 7, 180 * deg, 0, 7, 0},
        {"curve, heading 270 is not folded", 2, 270 * deg, 0, 2, 3 * TrackGrid::HALF_PI},
        {"leaving, heading 270", 0, 270 * deg, 0, 0, 3 * TrackGrid::HALF_PI},
    };
    for (const Case& c : cases) {
        front->ang = c.before;
        front->nextx = 0;
        front->nextz = 0;
        front->setTipoVia(c.tipo, 0, 0, c.heading, false);
        EXPECT_EQ(front->tipo_via, c.storedKind) << c.what;
        EXPECT_NEAR(front->ang, c.ang, 1e-6) << c.what;
    }
    // Pointing along z (rear bogie at z -3, a little off to the side as off a curve), it goes along z.
    rear->nextx = 1.1f;
    rear->nextz = -3;
    for (const float before : {0.0f, TrackGrid::HALF_PI, 2 * TrackGrid::HALF_PI}) {
        front->ang = before;
        front->setTipoVia(3, 0, 0, 0, false);
        EXPECT_NEAR(front->ang, TrackGrid::HALF_PI, 1e-6) << "crossing along z after " << before;
    }
}

TEST_F(TrainWheelsMoveTest, OnAStraightTheVehiclesDirectionPicksTheEntryEnd) {
    // Only the time step is wanted from this frame. The bogies are made later and see no frame of
    // their own, so their next points are filled in by hand below.
    frame();
    // The distance runs from the end the vehicle comes in by. Heading towards -x from 2.3, that
    // end is 2.5, so the distance is 0.2 and the next point is 2.5 - 0.4 = 2.1. In the last row
    // the bogie is 0.1 along and 0.3 aside, giving sqrt(0.01 + 0.09) = 0.31623. One step later it
    // is at -2.5 + 0.51623 = -1.98377, and back on the line at z = 0.
    struct Case {
        const char* what;
        int tipo;
        float heading;
        fw::Vec2 frontAt, rearAt;
        int sentido;
        float distance;
        fw::Vec2 after;  // the point one step (0.2) later
    } cases[] = {
        {"along x towards +x", 1, 0, {-2.3f, 0}, {-5.3f, 0}, 1, 0.2f, {-2.1f, 0}},
        {"along x towards -x", 1, 0, {2.3f, 0}, {5.3f, 0}, 0, 0.2f, {2.1f, 0}},
        {"along z towards +z", 1, TrackGrid::HALF_PI, {0, -2.4f}, {0, -5.4f}, 1, 0.1f, {0, -2.2f}},
        {"along z towards -z", 1, 3 * TrackGrid::HALF_PI, {0, 2.4f}, {0, 5.4f}, 0, 0.1f, {0, 2.2f}},
        {"long straight along x towards +x", 4, 0, {-4.5f, 0}, {-7.5f, 0}, 1, 0.5f, {-4.3f, 0}},
        {"long straight along z towards -z", 4, TrackGrid::HALF_PI, {0, 4.0f}, {0, 7.0f}, 0, 1.0f, {0, 3.8f}},
        {"off the line, the distance is measured to the end point",
         1,
         0,
         {-2.4f, 0.3f},
         {-5.4f, 0.3f},
         1,
         0.31623f,
         {-1.98377f, 0}},
    };
    for (const Case& c : cases) {
        TrainWheelsMove& f = bogie("f", {c.frontAt.x, 4.4f, c.frontAt.y}, 0);
        TrainWheelsMove& r = bogie("r", {c.rearAt.x, 4.4f, c.rearAt.y}, 1);
        f.setOtherWheels(&r);
        r.setOtherWheels(&f);
        f.nextx = c.frontAt.x;
        f.nextz = c.frontAt.y;
        r.nextx = c.rearAt.x;
        r.nextz = c.rearAt.y;
        f.setTipoVia(c.tipo, 0, 0, c.heading, false);
        EXPECT_EQ(f.sentido, c.sentido) << c.what;
        EXPECT_NEAR(f.distance, c.distance, 1e-4) << c.what;
        f.calculateNextPoint(10, f.sentido);
        EXPECT_NEAR(f.result.x, c.after.x, 1e-4) << c.what;
        EXPECT_NEAR(f.result.z, c.after.y, 1e-4) << c.what;

        // The rear bogie reads the same direction from the pair.
        r.setTipoVia(c.tipo, 0, 0, c.heading, false);
        // In most rows the rear bogie is still beyond the piece, so its own position could not
        // tell the direction. The sentido has to come from where the two bogies stand relative to
        // each other.
        EXPECT_EQ(r.sentido, c.sentido) << c.what << " (rear)";
    }
}

TEST_F(TrainWheelsMoveTest, TheFurtherTurnedArcRunsAQuarterTurnOnFromTheFirst) {
    pair({0, 4.4f, 0}, {0, 4.4f, 0});
    frame();
    // Kind 6 about the origin with heading 0 runs from angle 3 pi / 2 to 2 pi.
    front->nextx = 0.01f;
    // The first end of the arc is (0, -7.85), and this point lies 0.01 from it, so the nearer end
    // gives sentido 0 and a distance of about 0.01.
    front->nextz = -7.85f;
    front->setTipoVia(6, 0, 0, 0, false);
    EXPECT_EQ(front->sentido, 0);
    EXPECT_NEAR(front->distance, 0.01, 1e-3);
    front->distance = 0;
    front->calculateNextPoint(0, 0);
    EXPECT_NEAR(front->result.x, 0, 1e-4);
    EXPECT_NEAR(front->result.z, -7.85, 1e-4);
    // Radius times a quarter turn, about 12.33, is the whole arc. With speed 0 the step adds
    // nothing, so the point falls exactly on the far end.
    front->distance = 7.85f * TrackGrid::HALF_PI;
    front->calculateNextPoint(0, 0);
    EXPECT_NEAR(front->result.x, 7.85, 1e-4);
    EXPECT_NEAR(front->result.z, 0, 1e-4);
    // The distance is still the full arc, but sentido 1 measures it from the second end, which
    // lands on the first.
    front->calculateNextPoint(0, 1);
    EXPECT_NEAR(front->result.x, 0, 1e-4) << "sentido 1 runs back from the second end";
    EXPECT_NEAR(front->result.z, -7.85, 1e-4);
}

TEST_F(TrainWheelsMoveTest, RampPathFollowsTheSplineAndRunsOnStraightPastItsEnds) {
    Railway_ramp& ramp = lay<Railway_ramp>("ramp", {0, 11, 0});
    pair({-2.5f, 15.4f, 0}, {-5.5f, 15.4f, 0});
    frame();
    // The ramp's enter handler is called directly, so the path is filled in without a cell lookup.
    ramp.OnTriggerEnterNew(front->gameObject());

    // The length is the sum of 520 chords of the path, worked out here in double precision.
    const std::vector<glm::dvec3> control = rampControlPoints(0, 1, 0, 0);
    double length = 0;
    for (int j = 0; j < 520; ++j)
        length += glm::length(splineAt(control, (j + 1) / 520.0) - splineAt(control, j / 520.0));
    EXPECT_NEAR(front->points_length, length, 1e-3);
    EXPECT_GT(front->points_length, 25.0f) << "longer than its run: it falls 11 on the way";

    // Through every control point, and between them on the spline.
    for (int i = 0; i < 26; ++i) {
        // The 26 control points divide the parameter into 25 equal spans, so point i sits at t = i
        // / 25.
        const fw::Vec3 p = CatmullRomPath::point(front->points, static_cast<float>(i) / 25);
        EXPECT_NEAR(glm::distance(glm::dvec3(p), control[i]), 0, 1e-5) << i;
    }
    // These values fall between control points and include the first span (0.013 is below 0.04)
    // and the last (0.99 is above 0.96), where the spline has no neighbour on one side.
    for (double t : {0.013, 0.21, 0.5, 0.777, 0.99}) {
        const fw::Vec3 p = CatmullRomPath::point(front->points, static_cast<float>(t));
        EXPECT_NEAR(glm::distance(glm::dvec3(p), splineAt(control, t)), 0, 1e-5) << t;
    }

    // Past either end the path continues level along x: two units beyond the bottom is 22.5 + 2 =
    // 24.5 at height 4.4, and three beyond the top is -2.5 - 3 = -5.5 at height 15.4.
    struct Case {
        const char* what;
        int sentido;
        float distance;  // with no speed, the step ends here
        fw::Vec3 expected;
    } cases[] = {
        {"down, at the top", 0, 0, {-2.5f, 15.4f, 0}},
        {"down, two units past the bottom", 0, front->points_length + 2, {24.5f, 4.4f, 0}},
        {"up, at the bottom", 1, 0, {22.5f, 4.4f, 0}},
        {"up, three units past the top", 1, front->points_length + 3, {-5.5f, 15.4f, 0}},
    };
    for (const Case& c : cases) {
        front->distance = c.distance;
        front->calculateNextPoint(0, c.sentido);
        EXPECT_NEAR(front->result.x, c.expected.x, 1e-4) << c.what;
        EXPECT_NEAR(front->result.y, c.expected.y, 1e-4) << c.what;
        EXPECT_NEAR(front->result.z, c.expected.z, 1e-4) << c.what;
    }
}

TEST_F(TrainWheelsMoveTest, ABogieWithNoPieceUnderItDerailsAtItsFirstStep) {
    pair({0, 4.4f, 0}, {-3, 4.4f, 0});
    frame();
    // UpdateVia is not called here, so the derailed flag shows that moveNextPoint does the lookup
    // itself.
    front->moveNextPoint(10);
    EXPECT_TRUE(front->descarrilar);
    EXPECT_EQ(front->tipo_via, 0);
    EXPECT_FLOAT_EQ(front->nextx, 0) << "with no piece and no velocity it stays put";
    // Nothing found where nothing was: the stored cell stays impossible, so it asks again next step.
    EXPECT_EQ(front->currentViaX, -1000000);
    EXPECT_EQ(front->currentViaZ, -1000000);
}

TEST_F(TrainWheelsMoveTest, LookupsHappenOnCellChangesAndNotifyOnlyOnPieceChanges) {
    JournalRail& a = engine.createObject("A").addComponent<JournalRail>(&journal);
    JournalRail& b = engine.createObject("B").addComponent<JournalRail>(&journal);
    ViasIndex& index = ViasIndex::getInstance();
    index.addViaIndex(0, 0, 0, &a);
    index.addViaIndex(1, 0, 0, &a);
    index.addViaIndex(2, 0, 0, &b);
    pair({0, 4.4f, 0}, {-3, 4.4f, 0});
    front->gameObject().setName("bogie");
    frame();

    // Rows run in order and each starts from the state the last one left. Cells are 5 wide and
    // centred on multiples of 5, so 2.4 is still cell 0, 7 is cell 1 and 17 is cell 3. Coming back
    // to B from nothing gives an enter with no exit, as there is no old piece.
    struct Case {
        float x;
        std::vector<std::string> calls;
        Railway* via;
        int storedX;
        bool derailed;
    } steps[] = {
        {0.5f, {"A.enter(bogie)"}, &a, 0, false},
        {2.4f, {}, &a, 0, false},  // same cell
        {5.0f, {}, &a, 0, false},  // another cell of the same piece: asked, nobody told
        {7.0f, {}, &a, 0, false},
        {10.0f, {"A.exit(bogie)", "B.enter(bogie)"}, &b, 2, false},
        {15.0f, {}, nullptr, 3, true},  // off the end: B is never told
        {17.0f, {}, nullptr, 3, true},
        {10.0f, {"B.enter(bogie)"}, &b, 2, true},  // back on: the flag stays up
    };
    for (const Case& s : steps) {
        // The lookup goes by the object's position, not by nextx, so moving the object is enough
        // to change cell.
        front->gameObject().setPosition({s.x, 4.4f, 0});
        front->UpdateVia();
        EXPECT_EQ(take(), s.calls) << s.x;
        EXPECT_EQ(front->currentVia.get(), s.via) << s.x;
        EXPECT_EQ(front->currentViaX, s.storedX) << s.x;
        EXPECT_EQ(front->descarrilar, s.derailed) << s.x;
    }

    // The level does not decide when to ask: a climb inside one cell is no change.
    index.addViaIndex(2, 1, 0, &a);
    // Height 15.4 belongs to level 1, where A is now registered, yet B stays current because x and
    // z are unchanged.
    front->gameObject().setPosition({10, 15.4f, 0});
    front->UpdateVia();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(front->currentVia.get(), &b);
}

TEST_F(TrainWheelsMoveTest, OffEveryPieceTheBogieCoastsAtHalfItsLastSpeed) {
    lay<Railway_1x1>("straight", {0, 0, 0});
    pair({1, 4.4f, 0}, {-2, 4.4f, 0});
    frame();
    front->moveNextPoint(10);
    ASSERT_NEAR(front->nextx, 1.2, 1e-5);
    front->setTipoVia(0, 0, 0, 0, false);  // as a piece does when the bogie leaves it
    front->moveNextPoint(10);
    // Each coasting step adds 5 * 0.02 = 0.1, so two steps go from 1.2 to 1.4. The stored speed is
    // not halved again, or the second step would be shorter.
    front->moveNextPoint(10);
    EXPECT_NEAR(front->nextx, 1.4, 1e-5);
    EXPECT_FLOAT_EQ(front->nexty, 4.4f);
    EXPECT_FALSE(front->descarrilar) << "the object itself never left the straight's cell";
}

TEST_F(TrainWheelsMoveTest, ADebugMarkerIsDroppedAtEveryComputedPoint) {
    fw::SceneFiles markers(std::string(FERROWICK_TEST_DIR) + "/fixtures", registry);
    engine.setSceneSource(&markers);
    lay<Railway_1x1>("straight", {0, 0, 0});
    pair({1, 4.4f, 0}, {-2, 4.4f, 0});
    // The field holds the name of the template to drop, and an empty name turns the markers off.
    front->bola = "Bola";
    frame();
    front->moveNextPoint(10);
    front->moveNextPoint(10);

    std::vector<BolaLogger*> drops = engine.findObjectsOfType<BolaLogger>();
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[1]->tipo_via, "1");
    EXPECT_NEAR(drops[1]->dist, front->distance, 1e-6);
    EXPECT_NEAR(drops[1]->pos.x, 1.4, 1e-5);
    EXPECT_NEAR(drops[1]->gameObject().position().x, 1.4, 1e-5);

    // A template that is not there is reported once, not at every step.
    engine.log().setEcho(false);
    const std::size_t lines = engine.log().lines().size();
    front->bola = "NoSuchMarker";
    front->moveNextPoint(10);
    front->moveNextPoint(10);
    // The failed load clears the name, so the second step does not try again and the two steps add
    // one log line.
    EXPECT_TRUE(front->bola.empty());
    EXPECT_EQ(engine.log().lines().size(), lines + 1);
    // The local markers source is about to go out of scope, so the engine is pointed back at the
    // fixture's own files first.
    engine.setSceneSource(&files);
}

}  // namespace
