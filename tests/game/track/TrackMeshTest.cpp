// The track's look: the centre lines each piece draws its rails along must be the lines the layout
// rules give (and the ones the bogies run on, lap after lap in the track scenes), and the meshes made
// from them must be whole: closed, wound the engine's way, facing outwards, in the right place once
// the piece's transform is applied. No GL is needed: the meshes are data on the MeshRenderers.

#include "CentreLines.hpp"
#include "TrackFixture.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "game/track/BogieDriver.hpp"
#include "game/track/TrackMesh.hpp"

#include <functional>
#include <iostream>

namespace {

glm::dvec3 toDouble(fw::Vec3 v) {
    return {v.x, v.y, v.z};
}

glm::dvec2 forwardOf(float heading) {
    return {std::cos(heading), -std::sin(heading)};
}

// Distance from q to the nearest point of a polyline, run on in line for `runOn` past either end: a
// bogie's point gets up to one step past the end of its piece before its next cell lookup.
double distanceToLine(const TrackMesh::Line& line, glm::dvec3 q, double runOn) {
    double best = 1e9;
    const std::size_t n = line.points.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const glm::dvec3 a = toDouble(line.points[i].position), b = toDouble(line.points[i + 1].position);
        const double length = glm::distance(a, b);
        const double from = i == 0 ? -runOn / length : 0, to = i + 2 == n ? 1 + runOn / length : 1;
        const double t = std::clamp(glm::dot(q - a, b - a) / (length * length), from, to);
        best = std::min(best, glm::distance(q, a + t * (b - a)));
    }
    return best;
}

// What a mesh adds up to, and the first thing found wrong with it ("" if nothing).
struct MeshCheck {
    std::string fault;
    double volume = 0;  // enclosed, positive when the faces are wound to face outwards
};

// `wound`: also hold every triangle to its normals and add up the volume.
MeshCheck check(const fw::Mesh& mesh, bool wound = true) {
    MeshCheck result;
    if (mesh.indices.empty()) result.fault = "no triangles";
    if (mesh.normals.size() != mesh.positions.size()) result.fault = "not one normal a position";
    if (mesh.indices.size() % 3 != 0) result.fault = "indices not in threes";
    if (!result.fault.empty()) return result;
    for (const fw::Vec3& n : mesh.normals)
        if (std::fabs(glm::length(n) - 1) > 1e-4) return {"a normal not of unit length", 0};
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        std::uint32_t i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        for (std::uint32_t index : i)
            if (index >= mesh.positions.size()) return {"an index past the positions", 0};
        if (!wound) continue;
        const glm::dvec3 a = toDouble(mesh.positions[i[0]]), b = toDouble(mesh.positions[i[1]]),
                         c = toDouble(mesh.positions[i[2]]);
        // Counter-clockwise seen from outside in the left-handed world: the right-handed cross
        // product of the edges points inwards.
        const glm::dvec3 facing = -glm::cross(b - a, c - a);
        if (glm::length(facing) < 1e-9) return {"a degenerate triangle", 0};
        for (std::uint32_t index : i)
            if (glm::dot(facing, toDouble(mesh.normals[index])) <= 0)
                return {"a triangle wound against its normals, at triangle " + std::to_string(t / 3), 0};
        result.volume -= glm::dot(a, glm::cross(b, c)) / 6;
    }
    return result;
}

const fw::Mesh& meshOf(const fw::GameObject& look, const char* part) {
    static const fw::Mesh none;
    const fw::GameObject* child = look.findChild(part);
    const fw::MeshRenderer* renderer = child ? child->getComponent<fw::MeshRenderer>() : nullptr;
    return renderer && renderer->meshData ? *renderer->meshData : none;
}

constexpr double kRailSection = TrackMesh::RAIL_WIDTH * TrackMesh::RAIL_DEPTH;
constexpr double kBallastSection =
    TrackMesh::BALLAST_WIDTH * (TrackMesh::BALLAST_BOTTOM - TrackMesh::BALLAST_TOP);
constexpr double kSleeper = TrackMesh::SLEEPER_LENGTH * TrackMesh::SLEEPER_WIDTH *
                            (TrackMesh::SLEEPER_BOTTOM - TrackMesh::SLEEPER_TOP);
constexpr double kArc = 7.85 * kPi / 2;

class TrackMeshTest : public TrackTest {
protected:
    struct Laid {
        std::string what;
        std::function<Railway&()> lay;
        double planLength;  // of all its lines together, world units
        int sleepers;       // along all its lines
    };

    // Every piece kind, at each quarter heading, on two levels.
    std::vector<Laid> everyPiece() {
        std::vector<Laid> pieces;
        for (float heading : {0.0f, 90.0f, 180.0f, 270.0f}) {
            const std::string h = " at " + std::to_string(static_cast<int>(heading));
            pieces.push_back({"straight" + h,
                              [=, this]() -> Railway& {
                                  return lay<Railway_1x1>("straight", {5, 11, -10}, heading);
                              },
                              5, 7});
            // Its sleepers stop 0.3 short of the ends, which reach into the next cells.
            pieces.push_back({"curve" + h,
                              [=, this]() -> Railway& {
                                  return lay<Railway_2x2_curve>("curve", {2.5f, 0, 2.5f}, heading);
                              },
                              kArc, 16});
            // Straight in plan; the slope makes it 28.3 long, for 38 sleepers.
            pieces.push_back({"ramp" + h,
                              [=, this]() -> Railway& {
                                  return lay<Railway_ramp>("ramp", {-10, 11, 5}, heading);
                              },
                              25, 38});
        }
        // 7 along x; along z none under the sleepers of x, two each side of them.
        pieces.push_back({"crossing",
                          [this]() -> Railway& {
                              return lay<Railway_1x1_cross>("crossing", {0, 0, 0});
                          },
                          10, 11});
        return pieces;
    }
};

TEST_F(TrackMeshTest, CentreLinesLieOnThePiecesCentreLinesEndToEnd) {
    for (const Laid& laid : everyPiece()) {
        SCOPED_TRACE(laid.what);
        engine.clear();
        Railway& piece = laid.lay();
        frame();
        const std::vector<TrackMesh::Line> lines = piece.centreLines();
        ASSERT_FALSE(lines.empty());
        double plan = 0;
        for (const TrackMesh::Line& line : lines) {
            const std::vector<TrackMesh::Point>& p = line.points;
            ASSERT_GE(p.size(), 2u);
            const glm::dvec2 axis(p.back().position.x - p.front().position.x,
                                  p.back().position.z - p.front().position.z);
            for (std::size_t i = 0; i < p.size(); ++i) {
                const Deviation d = deviation(piece, toDouble(p[i].position), axis);
                EXPECT_LE(d.off(), 1e-3) << "point " << i;
                EXPECT_TRUE(d.inside) << "point " << i;
                // The heading is the way along the line there: at an inner point, the way from
                // the point before to the one after.
                const std::size_t before = i > 0 ? i - 1 : 0, after = std::min(i + 1, p.size() - 1);
                glm::dvec2 way(p[after].position.x - p[before].position.x,
                               p[after].position.z - p[before].position.z);
                way = glm::normalize(way);
                const double tolerance = before + 2 == after ? 1e-3 : 0.04;  // an end: half a chord's turn
                EXPECT_GE(glm::dot(way, forwardOf(p[i].heading)), std::cos(tolerance)) << "point " << i;
                if (i > 0)
                    plan += std::hypot(p[i].position.x - p[i - 1].position.x,
                                       p[i].position.z - p[i - 1].position.z);
            }
        }
        EXPECT_NEAR(plan, laid.planLength, 0.01) << "the lines cover the whole piece, once";
    }
}

TEST_F(TrackMeshTest, BogiesRunOnTheLinesTheRailsAreDrawnAlong) {
    const struct {
        const char* scene;
        int steps;
    } rides[] = {{"track_loop", 1200}, {"track_crossing", 1600}, {"track_ramp", 1500}};
    for (const auto& ride : rides) {
        SCOPED_TRACE(ride.scene);
        engine.clear();
        ViasIndex::clearInstance();
        ASSERT_TRUE(engine.loadSceneNow(ride.scene));
        const std::vector<TrainWheelsMove*> bogies = engine.findObjectsOfType<TrainWheelsMove>();
        ASSERT_FALSE(bogies.empty());
        frame();
        double worst = 0;
        for (int step = 0; step < ride.steps; ++step) {
            frame();
            for (const TrainWheelsMove* b : bogies) {
                ASSERT_NE(b->currentVia.get(), nullptr);
                const glm::dvec3 q(b->nextx, b->nexty, b->nextz);
                double nearest = 1e9;
                for (const TrackMesh::Line& line : b->currentVia->centreLines())
                    nearest = std::min(nearest, distanceToLine(line, q, 0.35));
                ASSERT_LE(nearest, 0.01) << "step " << step << " on " << b->currentVia->gameObject().name();
                worst = std::max(worst, nearest);
            }
        }
        std::cout << "[ measured ] " << ride.scene << ": bogies at most " << worst
                  << " from the drawn centre line\n";
    }
}

TEST_F(TrackMeshTest, EveryPieceLooksWholeAndSitsOnItsTrack) {
    for (const Laid& laid : everyPiece()) {
        SCOPED_TRACE(laid.what);
        engine.clear();
        Railway& piece = laid.lay();
        frame();
        const fw::GameObject* look = piece.gameObject().findChild("look");
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->localPosition(), fw::Vec3(0, 0, 0));

        const MeshCheck rails = check(meshOf(*look, "rails"));
        const MeshCheck sleepers = check(meshOf(*look, "sleepers"));
        const MeshCheck ballast = check(meshOf(*look, "ballast"));
        EXPECT_EQ(rails.fault, "");
        EXPECT_EQ(sleepers.fault, "");
        EXPECT_EQ(ballast.fault, "");
        // Closed and facing outwards, the meshes enclose their section times their length in plan
        // (their sections stand upright on a slope; a curve's chords cut its arc a little short).
        EXPECT_NEAR(rails.volume, 2 * kRailSection * laid.planLength, 0.003 * rails.volume);
        EXPECT_NEAR(ballast.volume, kBallastSection * laid.planLength, 0.003 * ballast.volume);
        EXPECT_NEAR(sleepers.volume, laid.sleepers * kSleeper, 1e-3);
        if (laid.what.find(" at ") == std::string::npos || laid.what.ends_with(" at 0")) {
            std::cout << "[ measured ] " << laid.what << ":";
            for (const char* part : {"rails", "sleepers", "ballast"})
                std::cout << " " << part << " " << meshOf(*look, part).positions.size() << " vertices "
                          << meshOf(*look, part).indices.size() / 3 << " triangles;";
            std::cout << "\n";
        }

        // Placed by the piece's transform, every rail corner stands half the gauge to a side of the
        // centre line, in the rail's width, and no higher than its top.
        const fw::Mat4 toWorld = look->localToWorld();
        const double inner = TrackMesh::GAUGE / 2 - TrackMesh::RAIL_WIDTH / 2 - 1e-3;
        const double outer = TrackMesh::GAUGE / 2 + TrackMesh::RAIL_WIDTH / 2 + 1e-3;
        int misplaced = 0;
        for (const fw::Vec3& local : meshOf(*look, "rails").positions) {
            const glm::dvec3 q = toDouble(fw::Vec3(toWorld * fw::Vec4(local, 1)));
            bool onARail = false;
            for (const glm::dvec2 axis : {glm::dvec2(1, 0), glm::dvec2(0, 1)}) {  // a crossing's two tracks
                const Deviation d = deviation(piece, q, axis);
                onARail = onARail || (d.across >= inner && d.across <= outer && d.rise <= 1e-3 &&
                                      d.rise >= -TrackMesh::RAIL_DEPTH - 1e-3);
            }
            if (!onARail) ++misplaced;
        }
        EXPECT_EQ(misplaced, 0);
    }
}

TEST_F(TrackMeshTest, TheStandInLocomotiveRidesBetweenItsBogies) {
    ASSERT_TRUE(engine.loadSceneNow("track_loop"));
    for (fw::GameObject* vehicle : engine.findWithTag("Player")) vehicle->destroy();
    const BogieDriver* driver = &BogieDriver::lay(engine, "train", {26, 4.4f, 0}, {23, 4.4f, 0});
    for (int i = 0; i < 60; ++i) frame();  // both bogies in the first curve
    const fw::GameObject* look = engine.find("train/look");
    ASSERT_NE(look, nullptr);
    // Made of the engine's primitives as they come (the cylinder's caps are wound the other way
    // from its sides, the sphere's poles are points): held to their structure only.
    for (const char* part : {"dark", "paint", "trim"})
        EXPECT_EQ(check(meshOf(*look, part), false).fault, "") << part;

    const TrainWheelsMove& front = *driver->train_del;
    const TrainWheelsMove& rear = *driver->train_tras;
    const fw::Vec3 f(front.nextx, front.nexty, front.nextz), r(rear.nextx, rear.nexty, rear.nextz);
    EXPECT_NEAR(glm::distance(look->position(), (f + r) * 0.5f), 0, 1e-4);
    EXPECT_NEAR(glm::dot(look->forward(), glm::normalize(f - r)), 1, 1e-5);
    EXPECT_GT(std::fabs(f.x - r.x) * std::fabs(f.z - r.z), 0.01) << "on the curve, turned off the axes";
}

}  // namespace
