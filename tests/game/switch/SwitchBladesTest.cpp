// The switch's blades and its lever as the player sees them after a tap: the blade on the live
// branch's rail lies against the other branch's stock rail, the other blade stands open from the
// live branch's stock rail by more than a flange needs, both turn about their heels, and the lever's
// handle is thrown over. Taps are made through the picker, as the player makes them; the rails are
// worked out here from the design's worked example and the track gauge.

#include "../pieces/PiecesFixture.hpp"
#include "SwitchDesign.hpp"

#include "engine/render/Animation.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/level/Agulles.hpp"
#include "game/track/Railway_2x2_bifurc.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The track: rails 1.5 apart between their centres, 0.16 wide; the clear space a wheel's flange
// needs beside a rail at the points.
constexpr double kHalfGauge = 0.75, kHalfRail = 0.08, kFlangeway = 0.3;

// A rail's centre line in the switch's own frame: a straight along x at `z`, or a circle of
// `radius` about `centre`.
struct Rail {
    bool arc;
    glm::dvec2 centre;
    double z, radius;

    double distance(glm::dvec2 q) const {
        return arc ? std::fabs(glm::distance(q, centre) - radius) : std::fabs(q.y - z);
    }
};

// The rail of `branch` on the side away from `other` (its stock rail, which runs the whole way) or
// on the side towards it (the rail whose first stretch is a blade).
Rail railOf(const DesignBranch& branch, const DesignBranch& other, bool stock) {
    if (branch.arc) {
        // Near the points the other branch lies outside this curve.
        return {true, branch.centre, 0, 7.85 + (stock ? -kHalfGauge : kHalfGauge)};
    }
    const double towards = other.centre.y > branch.a.y ? 1 : -1;
    return {false, {}, branch.a.y + (stock ? -towards : towards) * kHalfGauge, 0};
}

}  // namespace

class SwitchBladesTest : public PiecesTest {
protected:
    // A switch of layout `tipo` from its template at `corner`, with a camera straight above it.
    Railway_2x2_bifurc& laySwitch(int tipo, fw::Vec3 corner, float headingDegrees = 0) {
        camera({corner.x, 0, corner.z}, 60);
        fw::GameObject& root =
            piece("Railway_2x2_bifurc_" + std::to_string(tipo), "switch", corner, headingDegrees);
        return *root.findChild("Railway_2x2_bifurc")->getComponent<Railway_2x2_bifurc>();
    }
    // The lever template beside `piece`, its `bifurcacion` the switch, as a level links them.
    fw::GameObject& layLever(Railway_2x2_bifurc& piece) {
        fw::GameObject& lever =
            this->piece("Agulles", "lever", piece.gameObject().position() + fw::Vec3(0, 0, -10));
        lever.getComponent<Agulles>()->bifurcacion = piece.gameObject().parent();
        return lever;
    }
    static fw::Animation& blades(Railway_2x2_bifurc& piece) {
        return *piece.gameObject().parent()->getComponent<fw::Animation>();
    }

    // The drawn points of an object's mesh, in the world.
    static std::vector<fw::Vec3> worldPoints(const fw::GameObject& object) {
        std::vector<fw::Vec3> points;
        const fw::MeshRenderer* renderer = object.getComponent<fw::MeshRenderer>();
        if (!renderer || !renderer->meshData) return points;
        for (const fw::Vec3& p : renderer->meshData->positions) points.push_back(object.transformPoint(p));
        return points;
    }

    // A blade seen in the switch's own frame: its points within 0.15 of its end towards the points
    // (`toe` is +1 when the points are at the +x end, -1 at the -x end) and of its other end.
    struct Ends {
        std::vector<glm::dvec2> tip, heel;
        double top = -1e9;
    };
    static Ends endsOf(const fw::GameObject& blade, fw::Vec3 corner, double heading, double toe) {
        Ends ends;
        std::vector<glm::dvec2> local;
        for (const fw::Vec3& p : worldPoints(blade)) {
            local.push_back(toLocal({p.x, p.z}, corner, heading));
            ends.top = std::max(ends.top, static_cast<double>(p.y));
        }
        double front = -1e9, back = 1e9;
        for (const glm::dvec2& q : local) {
            front = std::max(front, toe * q.x);
            back = std::min(back, toe * q.x);
        }
        for (const glm::dvec2& q : local) {
            if (toe * q.x > front - 0.15) ends.tip.push_back(q);
            if (toe * q.x < back + 0.15) ends.heel.push_back(q);
        }
        return ends;
    }
    // The clear space between the nearest of `points` and the edge of `rail`.
    static double gap(const std::vector<glm::dvec2>& points, const Rail& rail) {
        double nearest = std::numeric_limits<double>::max();
        for (const glm::dvec2& q : points) nearest = std::min(nearest, rail.distance(q));
        return nearest - kHalfRail;
    }
    static double farthest(const std::vector<glm::dvec2>& points, const Rail& rail) {
        double worst = 0;
        for (const glm::dvec2& q : points) worst = std::max(worst, rail.distance(q));
        return worst;
    }
};

TEST_F(SwitchBladesTest, TheLiveBranchsBladeLiesAgainstItsStockRailAndTheOtherStandsOpenAfterEachTap) {
    for (int tipo = 1; tipo <= 3; ++tipo)
        for (int quarter = 0; quarter < 4; ++quarter) {
            SCOPED_TRACE("type " + std::to_string(tipo) + ", heading " + std::to_string(90 * quarter));
            restart();
            const float level = static_cast<float>(quarter % 2);
            const fw::Vec3 corner(2.5f, 11.0f * level, 2.5f);
            const double heading = 90.0 * quarter;
            Railway_2x2_bifurc& piece = laySwitch(tipo, corner, static_cast<float>(heading));
            frame();
            const double railTop = 4.4 + 11.0 * level;

            const std::vector<DesignBranch> design = designBranches(tipo);
            // The branches in the order of the states: the straight is the first state's (types 1
            // and 2), the first curve the curve state's (type 3).
            const auto branchOf = [&](int state) {
                const int first = tipo == 3 ? Railway_2x2_bifurc::MODO_CURVA : Railway_2x2_bifurc::MODO_RECTA;
                return state == first ? 0 : 1;
            };
            const double toe = tipo == 2 ? -1 : 1;
            fw::GameObject* agulla = piece.gameObject().findChild("agulla");
            ASSERT_NE(agulla, nullptr);
            ASSERT_EQ(agulla->children().size(), 2u);

            const auto check = [&](const char* when) {
                SCOPED_TRACE(when);
                const int live = branchOf(piece.state), other = 1 - live;
                const Rail liveStock = railOf(design[live], design[other], true);
                const Rail otherStock = railOf(design[other], design[live], true);
                const Rail liveBlade = railOf(design[live], design[other], false);
                const Rail otherBlade = railOf(design[other], design[live], false);
                int closed = 0, open = 0;
                for (const auto& blade : agulla->children()) {
                    const Ends ends = endsOf(*blade, corner, heading, toe);
                    ASSERT_FALSE(ends.tip.empty());
                    EXPECT_NEAR(ends.top, railTop, 0.05) << "on the rails";
                    // Each blade turns about its heel, which stays on its own branch's rail.
                    if (farthest(ends.heel, liveBlade) < kHalfRail + 0.02) {
                        ++closed;
                        EXPECT_GT(gap(ends.tip, otherStock), -0.01) << "not into the stock rail";
                        EXPECT_LT(gap(ends.tip, otherStock), 0.03) << "lies against it";
                    } else if (farthest(ends.heel, otherBlade) < kHalfRail + 0.02) {
                        ++open;
                        EXPECT_GE(gap(ends.tip, liveStock), kFlangeway) << "room for the flange";
                    }
                }
                EXPECT_EQ(closed, 1) << "one blade on the live branch's rail, against the stock rail";
                EXPECT_EQ(open, 1) << "one on the other branch's rail, open";
            };

            check("at the start");
            const int start = piece.state;
            ASSERT_TRUE(tap(piece.gameObject()));
            ASSERT_NE(piece.state, start);
            EXPECT_TRUE(blades(piece).isPlaying()) << "the blades move over the clip";
            frames(40);
            ASSERT_FALSE(blades(piece).isPlaying());
            check("after a tap");
            ASSERT_TRUE(tap(piece.gameObject()));
            frames(40);
            ASSERT_EQ(piece.state, start);
            check("after a second tap");
        }
}

TEST_F(SwitchBladesTest, TheBladesSwingOverTheClipNotAtOnce) {
    Railway_2x2_bifurc& piece = laySwitch(1, {2.5f, 0, 2.5f});
    frame();
    const std::vector<DesignBranch> design = designBranches(1);
    // Straight to curve: the blade by the straight's stock rail closes against it.
    const Rail straightStock = railOf(design[0], design[1], true);
    const auto smallestGap = [&] {
        double g = 1e9;
        for (const auto& blade : piece.gameObject().findChild("agulla")->children())
            g = std::min(g, gap(endsOf(*blade, {2.5f, 0, 2.5f}, 0, 1).tip, straightStock));
        return g;
    };
    const double before = smallestGap();
    EXPECT_GE(before, kFlangeway);
    ASSERT_TRUE(tap(piece.gameObject()));
    const double length = blades(piece).length("1direccio1");
    ASSERT_GT(length, 0.1);
    // Half way through the clip (the tap took two frames of it).
    frames(static_cast<int>(std::lround(length / 2 / kStep)) - 2);
    const double half = smallestGap();
    EXPECT_LT(half, before - 0.1);
    EXPECT_GT(half, 0.05);
    frames(static_cast<int>(std::lround(length / kStep)));
    EXPECT_NEAR(smallestGap(), 0, 0.03);
}

TEST_F(SwitchBladesTest, TheLeverIsThrownOverByATapAndRestsWhereItsNextThrowBegins) {
    // Which side of its pivot the handle's grip stands, along the lever's x.
    const auto gripSide = [](fw::GameObject& lever) {
        fw::GameObject* handle = lever.findChild("handle");
        const std::vector<fw::Vec3> points = worldPoints(*handle);
        EXPECT_FALSE(points.empty());
        const fw::Vec3 pivot = handle->position();
        fw::Vec3 grip = pivot;
        for (const fw::Vec3& p : points)
            if (p.y > grip.y) grip = p;
        EXPECT_GT(grip.y - pivot.y, 1.0f) << "the handle stands up from its pivot";
        return grip.x - pivot.x;
    };

    Railway_2x2_bifurc& straightFirst = laySwitch(1, {2.5f, 0, 2.5f});
    fw::GameObject& lever = layLever(straightFirst);
    frame();
    const float rest = gripSide(lever);
    EXPECT_GT(std::fabs(rest), 0.5f) << "leaning to one side";

    ASSERT_TRUE(tap(lever));
    EXPECT_EQ(straightFirst.state, Railway_2x2_bifurc::MODO_CURVA);
    frames(40);
    const float thrown = gripSide(lever);
    EXPECT_GT(std::fabs(thrown), 0.5f);
    EXPECT_LT(rest * thrown, 0) << "thrown over to the other side";
    ASSERT_TRUE(tap(lever));
    frames(40);
    EXPECT_EQ(straightFirst.state, Railway_2x2_bifurc::MODO_RECTA);
    EXPECT_NEAR(gripSide(lever), rest, 1e-3);

    // A type 3 starts on its first curve: its lever rests thrown, where its first clip begins.
    restart();
    Railway_2x2_bifurc& curveFirst = laySwitch(3, {2.5f, 0, 2.5f});
    fw::GameObject& second = layLever(curveFirst);
    frame();
    EXPECT_NEAR(gripSide(second), thrown, 1e-3);
    ASSERT_TRUE(tap(second));
    frames(40);
    EXPECT_NEAR(gripSide(second), rest, 1e-3);
}
