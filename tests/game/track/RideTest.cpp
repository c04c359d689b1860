// The trains of the track scenes, driven round by their controllers: every point their bogies compute
// must lie on the centre line of the piece they follow, as the layout rules place it (worked out
// here, not read from the pieces), lap after lap; and a bogie pair run off the end of the track must
// derail and run on in line.

#include "CentreLines.hpp"
#include "TrackFixture.hpp"

#include "engine/core/Json.hpp"
#include "game/track/BogieDriver.hpp"
#include "game/track/Railway_1x1.hpp"
#include "game/track/TrainMovement.hpp"

#include <algorithm>
#include <iostream>

namespace {

constexpr double kTolerance = 0.01;

glm::dvec3 pointOf(const TrainWheelsMove& b) {
    return {b.nextx, b.nexty, b.nextz};
}

class RideTest : public TrackTest {
protected:
    // The scene's vehicles, locomotive first.
    std::vector<TrainMovement*> load(const char* scene) {
        EXPECT_TRUE(engine.loadSceneNow(scene));
        std::vector<TrainMovement*> vehicles = engine.findObjectsOfType<TrainMovement>();
        EXPECT_FALSE(vehicles.empty());
        return vehicles;
    }
};

TEST_F(RideTest, EveryBogieOfEveryTrainStaysOnTheRailsLapAfterLap) {
    struct Ride {
        const char* scene;
        int steps;
        const char* lapPiece;  // counted each time the locomotive's front bogie enters it
        int laps;
        std::size_t vehicles;
    } rides[] = {
        {"track_loop", 2500, "curve_sw", 4, 3},
        {"track_crossing", 2600, "crossing", 6, 3},  // the crossing is passed twice a lap
        {"track_ramp", 2200, "ramp_south", 3, 1},
    };
    for (const Ride& ride : rides) {
        SCOPED_TRACE(ride.scene);
        ViasIndex::clearInstance();
        const std::vector<TrainMovement*> vehicles = load(ride.scene);
        ASSERT_EQ(vehicles.size(), ride.vehicles);
        const Railway* lapPiece = engine.find(ride.lapPiece)->getComponent<Railway>();
        frame();  // start: pieces register, the bogies are paired
        std::vector<TrainWheelsMove*> bogies;
        for (TrainMovement* vehicle : vehicles) {
            ASSERT_TRUE(vehicle->train_del && vehicle->train_tras);
            bogies.push_back(vehicle->train_del.get());
            bogies.push_back(vehicle->train_tras.get());
        }
        const TrainWheelsMove& lead = *bogies[0];

        double worst = 0;
        int laps = 0;
        std::vector<glm::dvec3> last;
        for (const TrainWheelsMove* b : bogies) last.push_back(pointOf(*b));
        for (int step = 1; step <= ride.steps; ++step) {
            const Railway* before = lead.currentVia.get();
            frame();
            if (lead.currentVia.get() == lapPiece && before != lapPiece) ++laps;
            for (std::size_t i = 0; i < bogies.size(); ++i) {
                const TrainWheelsMove* b = bogies[i];
                const TrainWheelsMove* pair = bogies[i ^ 1];
                const glm::dvec3 q = pointOf(*b);
                const std::string where = "step " + std::to_string(step) + ", " + b->gameObject().path();
                ASSERT_FALSE(b->descarrilar) << where;
                ASSERT_NE(b->currentVia.get(), nullptr) << where;
                const glm::dvec3 front = pointOf(b->tipo_rueda == 0 ? *b : *pair);
                const glm::dvec3 rear = pointOf(b->tipo_rueda == 0 ? *pair : *b);
                const glm::dvec2 axis(front.x - rear.x, front.z - rear.z);
                const Deviation d = deviation(*b->currentVia, q, axis);
                const std::string on = where + " on " + b->currentVia->gameObject().name();
                ASSERT_EQ(b->tipo_via, d.kind) << on;
                ASSERT_TRUE(d.inside) << on << " at " << q.x << ", " << q.y << ", " << q.z;
                ASSERT_LE(d.off(), kTolerance) << on << " at " << q.x << ", " << q.y << ", " << q.z;
                // No jumps: a step covers at most 0.2 along the track, plus the small offset where
                // an arc's end meets a straight.
                ASSERT_LE(glm::distance(q, last[i]), 0.2 + 0.1) << on;
                worst = std::max(worst, d.off());
                last[i] = q;
            }
        }
        for (const TrainMovement* vehicle : vehicles) EXPECT_EQ(vehicle->descarrilado, 0);
        EXPECT_GE(laps, ride.laps);
        std::cout << "[ measured ] " << ride.scene << ": " << laps << " passes of " << ride.lapPiece << " in "
                  << ride.steps << " steps, worst distance of " << bogies.size()
                  << " bogies from the centre line " << worst << "\n";
        engine.clear();
    }
}

TEST_F(RideTest, AtADeadEndTheBogieDerailsAndRunsOnAlongTheLastPiece) {
    // A bare pair at a constant speed, so that what the follower does on its own shows: the scene's
    // train goes, a stand-in driver takes its place.
    for (TrainMovement* vehicle : load("track_deadend")) vehicle->gameObject().destroy();
    BogieDriver& driver = BogieDriver::lay(engine, "train", {4, 4.4f, 0}, {1, 4.4f, 0});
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
    ASSERT_EQ(bogies.size(), 6u) << "a locomotive and two wagons";
    ASSERT_EQ(expected.size(), 6u);
    EXPECT_EQ(bogies[0].at("path").asString(), "locomotive/TrainPointDel");
    EXPECT_EQ(bogies[1].at("path").asString(), "locomotive/TrainPointTras");
    EXPECT_EQ(bogies[5].at("path").asString(), "wagon_2/TrainPointTras");
    for (std::size_t i = 0; i < expected.size(); ++i) {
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
