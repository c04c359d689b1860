// Bogie pairs driven round the track scenes: every point they compute must lie on the centre line
// of the piece they follow, as the layout rules place it (worked out here, not read from the
// pieces), lap after lap; and off the end of the track they must derail and run on in line.

#include "CentreLines.hpp"
#include "TrackFixture.hpp"

#include "engine/core/Json.hpp"
#include "game/track/BogieDriver.hpp"
#include "game/track/Railway_1x1.hpp"

#include <algorithm>
#include <iostream>

namespace {

constexpr double kTolerance = 0.01;

glm::dvec3 pointOf(const TrainWheelsMove& b) {
    return {b.nextx, b.nexty, b.nextz};
}

class RideTest : public TrackTest {
protected:
    BogieDriver& load(const char* scene) {
        EXPECT_TRUE(engine.loadSceneNow(scene));
        BogieDriver* driver = engine.findObjectOfType<BogieDriver>();
        EXPECT_NE(driver, nullptr);
        return *driver;
    }
};

TEST_F(RideTest, BogiePairsStayOnTheRailsLapAfterLap) {
    struct Ride {
        const char* scene;
        int steps;
        const char* lapPiece;  // counted each time the front bogie enters it
        int laps;
    } rides[] = {
        {"track_loop", 2000, "curve_sw", 4},
        {"track_crossing", 2400, "crossing", 6},  // the crossing is passed twice a lap
        {"track_ramp", 2000, "ramp_south", 3},
    };
    for (const Ride& ride : rides) {
        SCOPED_TRACE(ride.scene);
        ViasIndex::clearInstance();
        BogieDriver& driver = load(ride.scene);
        const Railway* lapPiece = engine.find(ride.lapPiece)->getComponent<Railway>();
        frame();  // start: pieces register, the pair is put together
        ASSERT_TRUE(driver.train_del && driver.train_tras);
        TrainWheelsMove& front = *driver.train_del;
        TrainWheelsMove& rear = *driver.train_tras;

        double worst = 0;
        int laps = 0;
        glm::dvec3 last[2] = {pointOf(front), pointOf(rear)};
        for (int step = 1; step <= ride.steps; ++step) {
            const Railway* before = front.currentVia.get();
            frame();
            if (front.currentVia.get() == lapPiece && before != lapPiece) ++laps;
            const glm::dvec3 f = pointOf(front), r = pointOf(rear);
            const glm::dvec2 axis(f.x - r.x, f.z - r.z);
            int i = 0;
            for (const TrainWheelsMove* b : {&front, &rear}) {
                const glm::dvec3 q = pointOf(*b);
                ASSERT_FALSE(b->descarrilar) << "step " << step;
                ASSERT_NE(b->currentVia.get(), nullptr) << "step " << step;
                const Deviation d = deviation(*b->currentVia, q, axis);
                const std::string where =
                    "step " + std::to_string(step) + " on " + b->currentVia->gameObject().name();
                ASSERT_EQ(b->tipo_via, d.kind) << where;
                ASSERT_TRUE(d.inside) << where << " at " << q.x << ", " << q.y << ", " << q.z;
                ASSERT_LE(d.off(), kTolerance) << where << " at " << q.x << ", " << q.y << ", " << q.z;
                // No jumps: a step covers 0.2 along the track, plus at most the small offset where
                // an arc's end meets a straight.
                ASSERT_LE(glm::distance(q, last[i]), 0.2 + 0.1) << where;
                worst = std::max(worst, d.off());
                last[i++] = q;
            }
        }
        EXPECT_GE(laps, ride.laps);
        std::cout << "[ measured ] " << ride.scene << ": " << laps << " passes of " << ride.lapPiece << " in "
                  << ride.steps << " steps, worst distance from the centre line " << worst << "\n";
        engine.clear();
    }
}

TEST_F(RideTest, AtADeadEndTheBogieDerailsAndRunsOnAlongTheLastPiece) {
    BogieDriver& driver = load("track_deadend");
    frame();
    TrainWheelsMove& front = *driver.train_del;
    TrainWheelsMove& rear = *driver.train_tras;
    const Railway_1x1* last = engine.find("rail_3")->getComponent<Railway_1x1>();

    int steps = 0;
    while (!front.descarrilar && steps < 200) {
        frame();
        ++steps;
    }
    ASSERT_TRUE(front.descarrilar);
    EXPECT_GT(front.nextx, 12.5f);
    EXPECT_EQ(front.currentVia.get(), nullptr);
    // The piece it ran off was never told: the bogie keeps its geometry and the piece keeps it.
    EXPECT_EQ(front.tipo_via, 1);
    EXPECT_FLOAT_EQ(front.cx, 10);
    EXPECT_FLOAT_EQ(front.cz, 0);
    EXPECT_EQ(last->currentTrainWheel.get(), &front);

    float x = front.nextx;
    for (int i = 0; i < 100; ++i) {
        frame();
        EXPECT_NEAR(front.nextx - x, 0.2, 1e-4) << "on in line at full speed, step " << i;
        EXPECT_FLOAT_EQ(front.nextz, 0);
        EXPECT_FLOAT_EQ(front.nexty, 4.4f);
        x = front.nextx;
    }
    EXPECT_TRUE(front.descarrilar);
    EXPECT_TRUE(rear.descarrilar) << "the rear bogie followed it off";
    EXPECT_EQ(rear.tipo_via, 1);
}

TEST_F(RideTest, TheTraceNamesEveryBogieWithItsState) {
    load("track_loop");
    for (int i = 0; i < 30; ++i) frame();
    fw::Json record = fw::Json::object();
    addTrackTraceFields(engine, record);

    const std::vector<fw::Json>& bogies = record.at("bogies").asArray();
    const std::vector<TrainWheelsMove*> expected = engine.findObjectsOfType<TrainWheelsMove>();
    ASSERT_EQ(bogies.size(), 2u);
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(bogies[0].at("path").asString(), "train/TrainPointDel");
    EXPECT_EQ(bogies[1].at("path").asString(), "train/TrainPointTras");
    for (std::size_t i = 0; i < 2; ++i) {
        const TrainWheelsMove& b = *expected[i];
        const fw::Json& line = bogies[i];
        EXPECT_EQ(line.at("nextx").asNumber(), b.nextx);
        EXPECT_EQ(line.at("nexty").asNumber(), b.nexty);
        EXPECT_EQ(line.at("nextz").asNumber(), b.nextz);
        EXPECT_EQ(line.at("tipo_via").asInt(), b.tipo_via);
        EXPECT_EQ(line.at("sentido").asInt(), b.sentido);
        EXPECT_EQ(line.at("distance").asNumber(), b.distance);
        EXPECT_EQ(line.at("descarrilar").asBool(), b.descarrilar);
    }
    // And it reads back from its own text, as a plotting script would.
    const fw::Json again = fw::Json::parse(record.dump(), "trace");
    EXPECT_EQ(again.at("bogies").asArray()[1].at("nextx").asNumber(), expected[1]->nextx);
}

}  // namespace
