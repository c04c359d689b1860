// The switch's look: its centre lines are the design's branches and the ones its bogies are handed,
// end to end, for every layout and heading, and the rails, sleepers, ballast and blades made from them are
// there once it has started, the blades turned by the blade clips.

#include "SwitchDesign.hpp"
#include "SwitchFixture.hpp"

#include "engine/render/MeshRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr float kPi = 3.1415927f;

// Horizontal distance from `q` to the polyline of `line`.
float distanceToLine(const TrackMesh::Line& line, fw::Vec2 q) {
    // Each segment is measured by projecting q onto it, with t held to 0..1 so that a point past
    // an end is measured to that end, and the smallest distance is kept. A line of fewer than two
    // points has no segment and gives the float maximum, far above the bounds used below.
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 1; i < line.points.size(); ++i) {
        const fw::Vec2 a(line.points[i - 1].position.x, line.points[i - 1].position.z);
        const fw::Vec2 b(line.points[i].position.x, line.points[i].position.z);
        const fw::Vec2 ab = b - a;
        // Where two successive points coincide, ab is zero; the 1e-12 floor then makes t = 0, so
        // the result is the distance to that point and not a NaN.
        const float t = std::clamp(glm::dot(q - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
        best = std::min(best, glm::distance(q, a + t * ab));
    }
    return best;
}

fw::Vec2 plan(fw::Vec3 p) {
    return {p.x, p.z};
}

// The same projection in doubles, for the design's straights. It divides by the squared length, so
// a and b must differ; the design's straight is 10 long.
double distanceToSegment(glm::dvec2 q, glm::dvec2 a, glm::dvec2 b) {
    const glm::dvec2 ab = b - a;
    const double t = std::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.0, 1.0);
    return glm::distance(q, a + t * ab);
}

}  // namespace

class SwitchLookTest : public SwitchTest {
protected:
    // Where a bogie handed `piece`'s branch `mode` stands `s` units along it from its first end, and
    // the branch's length.
    struct Sample {
        fw::Vec2 at;
        float length;
    };
    // The branch is read from what the piece hands a fresh bogie, not worked out again here.
    // `state` is set directly rather than through changeState, so no clip starts and no tap can be
    // refused or counted. The piece is left in `mode` afterwards.
    Sample onBranch(Railway_2x2_bifurc& piece, int mode, float s) {
        TrainWheelsMove& wheels = bogie("probe_" + std::to_string(probes++), piece.gameObject().position());
        piece.state = mode;
        piece.OnTriggerEnterNew(wheels.gameObject());
        // Kind 4 is the straight, 10 units long; the curves are quarter circles, 7.85 * pi / 2 =
        // 12.33 units. The kind and radius are known only after the entry above.
        const float length = wheels.tipo_via == 4 ? 10.0f : wheels.radius * kPi / 2;
        wheels.distance = s * length;
        wheels.calculateNextPoint(0, 0);
        // Each probe leaves again, so repeated calls do not pile up bogies on the switch.
        piece.OnTriggerExitNew(wheels.gameObject());
        return {{wheels.result.x, wheels.result.z}, length};
    }
    int probes = 0;
};

TEST_F(SwitchLookTest, TheCentreLinesAreTheBranchesTheBogiesAreHanded) {
    struct Laid {
        Railway_2x2_bifurc* piece;
        int tipo;
        float heading;
        float railHeight;
    };
    // All twelve switches share one world, so they stand 60 apart and none takes another's cells.
    // Type 2 at the third quarter turn, for instance, has its corner at (182.5, 11, 122.5),
    // heading 270 and rails at 4.4 + 11 = 15.4.
    std::vector<Laid> laid;
    for (int tipo = 1; tipo <= 3; ++tipo)
        for (int quarter = 0; quarter < 4; ++quarter) {
            // Every other one a level up, where its rails are 11 higher.
            const float level = static_cast<float>(quarter % 2);
            const fw::Vec3 corner(2.5f + 60.0f * static_cast<float>(quarter), 11.0f * level,
                                  2.5f + 60.0f * static_cast<float>(tipo));
            const float heading = 90.0f * static_cast<float>(quarter);
            laid.push_back({&laySwitch(tipo, corner, heading), tipo, heading, 4.4f + 11.0f * level});
        }
    frame();

    for (const Laid& l : laid) {
        SCOPED_TRACE("type " + std::to_string(l.tipo) + ", heading " + std::to_string(l.heading));
        const std::vector<TrackMesh::Line> lines = l.piece->centreLines();
        ASSERT_EQ(lines.size(), 2u);
        // Types 1 and 2 draw the straight first; type 3 the first curve.
        const int first = l.tipo == 3 ? Railway_2x2_bifurc::MODO_CURVA : Railway_2x2_bifurc::MODO_RECTA;
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "first line" : "second line");
            const TrackMesh::Line& line = lines[i];
            // The two mode constants add up to 1, so 1 - first is the other branch.
            const int mode = i == 0 ? first : 1 - first;
            ASSERT_GE(line.points.size(), 2u);
            for (const TrackMesh::Point& p : line.points) EXPECT_NEAR(p.position.y, l.railHeight, 1e-4);

            // Everywhere along the branch the bogie is on the line ...
            float worst = 0;
            for (int k = 0; k <= 40; ++k)
                worst = std::max(worst, distanceToLine(line, onBranch(*l.piece, mode, k / 40.0f).at));
            // A chord of length c lies up to c * c / (8 * 7.85) inside its arc, so 0.01 allows
            // chords of about 0.79 and fails a coarser line.
            EXPECT_LT(worst, 0.01f);
            // ... and the line runs from one end of the branch to the other, no further.
            const Sample start = onBranch(*l.piece, mode, 0), end = onBranch(*l.piece, mode, 1);
            const fw::Vec2 a = plan(line.points.front().position), b = plan(line.points.back().position);
            // The line may be drawn from either end of the branch, so both pairings are tried:
            // each is as bad as its worse end, and the better pairing counts. Without this a line
            // running on past the branch would still pass the check above.
            const float ends = std::min(std::max(glm::distance(a, start.at), glm::distance(b, end.at)),
                                        std::max(glm::distance(a, end.at), glm::distance(b, start.at)));
            EXPECT_LT(ends, 0.01f);
            // The length also rules out a line that doubles back on itself between the right ends.
            EXPECT_NEAR(TrackMesh::length(line), start.length, 0.02);
        }
    }
}

TEST_F(SwitchLookTest, TheCentreLinesAreTheBranchesOfTheDesignsWorkedExample) {
    // The worked example turned with the switch: the corrections of types 1 and 2 keep the
    // geometry the same at every quarter turn.
    for (int tipo = 1; tipo <= 3; ++tipo)
        for (int quarter = 0; quarter < 4; ++quarter) {
            SCOPED_TRACE("type " + std::to_string(tipo) + ", heading " + std::to_string(90 * quarter));
            // Each pass starts with an empty registry and ends by clearing the engine, so a single
            // switch stands in the world at a time. `piece` must not be used after that clear.
            ViasIndex::clearInstance();
            const fw::Vec3 corner(2.5f + 60.0f * static_cast<float>(quarter), 0,
                                  2.5f + 60.0f * static_cast<float>(tipo));
            const double heading = 90.0 * quarter;
            Railway_2x2_bifurc& piece = laySwitch(tipo, corner, static_cast<float>(heading));
            frame();
            const std::vector<TrackMesh::Line> lines = piece.centreLines();
            const std::vector<DesignBranch> design = designBranches(tipo);
            ASSERT_EQ(lines.size(), design.size());
            for (std::size_t i = 0; i < lines.size(); ++i) {
                SCOPED_TRACE(i == 0 ? "first line" : "second line");
                const DesignBranch& d = design[i];
                // For example, type 1 at heading 90 has its corner at (62.5, 62.5), and the
                // curve's end (-2.45, 5.35) lands at (62.5 + 5.35, 62.5 + 2.45) = (67.85, 64.95).
                const glm::dvec2 a = toWorld(d.a, corner, heading), b = toWorld(d.b, corner, heading);
                const glm::dvec2 centre = toWorld(d.centre, corner, heading);
                // The design's numbers carry four decimals.
                constexpr double tolerance = 1e-3;
                double worst = 0;
                for (const TrackMesh::Point& p : lines[i].points) {
                    const glm::dvec2 q(p.position.x, p.position.z);
                    // An arc's points are held to the circle alone, which says nothing of the part
                    // of it they cover; the end and length checks below settle that. Only the
                    // line's own points are measured, so the sag of its chords does not count
                    // against the tolerance.
                    worst = std::max(worst, d.arc ? std::fabs(glm::distance(q, centre) - 7.85)
                                                  : distanceToSegment(q, a, b));
                }
                EXPECT_LT(worst, tolerance);
                const glm::dvec2 first(lines[i].points.front().position.x,
                                       lines[i].points.front().position.z);
                const glm::dvec2 last(lines[i].points.back().position.x, lines[i].points.back().position.z);
                EXPECT_LT(std::min(std::max(glm::distance(first, a), glm::distance(last, b)),
                                   std::max(glm::distance(first, b), glm::distance(last, a))),
                          tolerance)
                    << "from one end of the branch to the other";
                EXPECT_NEAR(TrackMesh::length(lines[i]), d.arc ? 7.85 * 3.14159265358979323846 / 2 : 10.0,
                            0.02);
            }
            engine.clear();
        }
}

TEST_F(SwitchLookTest, TheLookIsThereAfterStartAndTheBladesSwing) {
    Railway_2x2_bifurc& piece = laySwitch(1, {2.5f, 0, 2.5f});
    EXPECT_EQ(piece.gameObject().findChild("look"), nullptr) << "made at start, not before";
    frame();

    ASSERT_NE(piece.gameObject().findChild("look"), nullptr);
    // Starting far below the world makes a rails mesh without vertices fail the height check.
    float railTop = -1e9f;
    for (const char* part : {"look/ballast", "look/sleepers", "look/rails"}) {
        SCOPED_TRACE(part);
        fw::GameObject* object = piece.gameObject().findChild(part);
        ASSERT_NE(object, nullptr);
        const fw::MeshRenderer* renderer = object->getComponent<fw::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->meshData, nullptr);
        EXPECT_FALSE(renderer->meshData->indices.empty());
        if (std::string(part) == "look/rails")
            for (const fw::Vec3& p : renderer->meshData->positions)
                railTop = std::max(railTop, object->transformPoint(p).y);
    }
    EXPECT_NEAR(railTop, 4.4f, 1e-3) << "the rails' tops are where the bogies run";
    // Further frames would show up a look that was made again on each update.
    frames(2);
    const auto& children = piece.gameObject().children();
    EXPECT_EQ(
        std::count_if(children.begin(), children.end(), [](const auto& c) { return c->name() == "look"; }), 1)
        << "one look, made once";

    // The blades are beside the look, and the blade clips turn them.
    fw::GameObject* agulla = piece.gameObject().findChild("agulla");
    ASSERT_NE(agulla, nullptr);
    ASSERT_EQ(agulla->children().size(), 2u);
    std::vector<float> before;
    for (const auto& blade : agulla->children()) before.push_back(blade->localEulerAngles().y);
    piece.changeState();
    // Forty frames of 0.02 s are 0.8 s, enough for a clip of 0.5 s to run out.
    frames(40);
    EXPECT_FALSE(blades(piece).isPlaying());
    float turned = 0;
    // The remainder brings each difference into -180..180, so a blade going from 359 to 1 degrees
    // counts as 2 and not 358. Magnitudes are added because blades turning opposite ways would
    // otherwise cancel.
    for (std::size_t k = 0; k < 2; ++k)
        turned += std::fabs(std::remainder(agulla->children()[k]->localEulerAngles().y - before[k], 360.0f));
    EXPECT_GT(turned, 1.0f) << "the blades swing when the route changes";
}
