// Bogie pairs driven at a constant speed through switches of every layout, on both branches, at the
// four headings a level uses: from the incoming straight through the switch onto the connecting
// track, with no derail flag and no heading change of the pair a train controller would derail on
// (more than 20 degrees in a step). The largest jumps at the piece boundaries are printed.

#include "SwitchFixture.hpp"

#include "game/track/BogieDriver.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNominalStep = 10 * 0.02;  // speed 10, a smoothed step of 0.02 s

glm::dvec2 pointOf(const TrainWheelsMove& b) {
    return {b.nextx, b.nextz};
}

// The direction of the pair, rear to front, in degrees, as the train controller reads it.
double pairHeading(const TrainWheelsMove& front, const TrainWheelsMove& rear) {
    return std::atan2(front.nextz - rear.nextz, front.nextx - rear.nextx) * 180 / kPi;
}

double turnBetween(double from, double to) {
    return std::fabs(std::remainder(to - from, 360.0));
}

// How far a bogie may jump in the step it changes piece, from the geometry rather than from what a
// run measured. Where a branch meets the next straight, the branch's circle passes at some distance
// o from that straight's centre line. A bogie on the branch changes to the straight once its point
// is past the block's edge, p >= 0 along the straight from its end and o to the side; the straight
// measures its entry distance from its end including the sideways part, d = sqrt(p^2 + o^2), and
// puts the bogie on its centre line at d + step from its end. The jump is
// sqrt((d + step - p)^2 + o^2), and with d <= p + o it is at most sqrt((o + step)^2 + o^2). A bogie
// entering a branch from a straight is moved onto the circle, by at most o, and then a step along
// it: no more than o + step, which is less.
double jumpBound(double o) {
    return std::hypot(o + kNominalStep, o);
}

// The o above for a layout: the largest distance, within a step either side of the block's edge,
// between a branch's circle and the centre line of the straight joining it there. The circles are
// the worked example's (corner at the origin, heading 0; at a quarter turn all of it turns
// together), turned by `turnDegrees` against straights laid square to the grid. The straight
// branch of types 1 and 2 lies on its neighbours' line and adds nothing.
double largestEndOffset(int tipo, double turnDegrees) {
    struct End {
        glm::dvec2 centre;  // of the branch's circle
        bool alongX;        // the bogie crosses the edge x = edge towards the line z = line, else z and x
        double edge, line;
    };
    const glm::dvec2 c1(5.1493, 5.6446), c2(5.1493, -9.9623);
    std::vector<End> ends;
    if (tipo == 1) ends = {{{5.4, 5.35}, false, 5, -2.5}, {{5.4, 5.35}, true, 5, -2.5}};
    if (tipo == 2) ends = {{{-5.4, 5.35}, false, 5, 2.5}, {{-5.4, 5.35}, true, -5, -2.5}};
    if (tipo == 3)
        ends = {{c1, false, 5, -2.5}, {c1, true, 5, -2.5}, {c2, false, -10, -2.5}, {c2, true, 5, -2.5}};
    const double a = turnDegrees * kPi / 180, r = 7.85;
    double largest = 0;
    for (const End& e : ends) {
        // The heading turns local +x to (cos a, -sin a).
        const glm::dvec2 c(e.centre.x * std::cos(a) + e.centre.y * std::sin(a),
                           -e.centre.x * std::sin(a) + e.centre.y * std::cos(a));
        const double cu = e.alongX ? c.x : c.y, cv = e.alongX ? c.y : c.x;
        for (int i = 0; i <= 200; ++i) {
            const double u = e.edge + kNominalStep * (i / 100.0 - 1);
            const double h = r * r - (u - cu) * (u - cu);
            if (h < 0) continue;
            const double v = std::fabs(cv + std::sqrt(h) - e.line) < std::fabs(cv - std::sqrt(h) - e.line)
                                 ? cv + std::sqrt(h)
                                 : cv - std::sqrt(h);
            largest = std::max(largest, std::fabs(v - e.line));
        }
    }
    return largest;
}

// One pair heading for a switch, and the track it should end up on.
struct Ride {
    std::string name;
    TrainWheelsMove* front = nullptr;
    TrainWheelsMove* rear = nullptr;
    const Railway* piece = nullptr;  // the switch
    const Railway* exit1 = nullptr;  // the connecting track after the branch it should take
    const Railway* exit2 = nullptr;
    int kind = 0;          // the geometry it should be handed on the switch
    double jumpLimit = 0;  // the largest step at a piece boundary its geometry allows

    // What was seen on the way.
    bool derailed = false;
    bool arrived = false;  // the front bogie reached the second connecting piece
    std::set<int> kindsOnSwitch;
    double boundaryJump = 0;  // the longest step of a bogie that changed piece in it, units
    double boundaryTurn = 0;  // the largest heading change of the pair in a step where a bogie changed piece
    double largestTurn = 0;   // ... in any step, degrees
};

class SwitchRideTest : public SwitchTest {
protected:
    // A bogie pair driven at speed 10, its front bogie at `front`, its rear bogie at `rear`.
    BogieDriver& layPair(const std::string& name, fw::Vec3 front, fw::Vec3 rear) {
        return BogieDriver::lay(engine, name, front, rear);
    }

    const Railway* piece(const std::string& path) {
        fw::GameObject* object = engine.find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->getComponentInChildren<Railway>() : nullptr;
    }

    // Drives every pair (the scene's first frame has run) until each front bogie is on its second
    // connecting piece and a few steps more, watching each step.
    void drive(std::vector<Ride>& rides) {
        struct Last {
            const Railway* via[2];
            int kind[2];
            glm::dvec2 at[2];
            double heading;
        };
        std::vector<Last> last;
        for (const Ride& r : rides)
            last.push_back({{r.front->currentVia.get(), r.rear->currentVia.get()},
                            {r.front->tipo_via, r.rear->tipo_via},
                            {pointOf(*r.front), pointOf(*r.rear)},
                            pairHeading(*r.front, *r.rear)});
        std::vector<int> after(rides.size(), -1);
        for (int step = 0; step < 400; ++step) {
            frame();
            bool all = true;
            for (std::size_t i = 0; i < rides.size(); ++i) {
                Ride& r = rides[i];
                Last& l = last[i];
                bool boundary = false;
                double jump = 0;
                int j = 0;
                for (const TrainWheelsMove* b : {r.front, r.rear}) {
                    r.derailed |= b->descarrilar;
                    if (b->currentVia.get() == r.piece) r.kindsOnSwitch.insert(b->tipo_via);
                    if (b->currentVia.get() != l.via[j] || b->tipo_via != l.kind[j]) {
                        boundary = true;
                        jump = std::max(jump, glm::distance(pointOf(*b), l.at[j]));
                    }
                    l.via[j] = b->currentVia.get();
                    l.kind[j] = b->tipo_via;
                    l.at[j] = pointOf(*b);
                    ++j;
                }
                const double heading = pairHeading(*r.front, *r.rear);
                const double turn = turnBetween(l.heading, heading);
                l.heading = heading;
                r.largestTurn = std::max(r.largestTurn, turn);
                if (boundary) {
                    r.boundaryJump = std::max(r.boundaryJump, jump);
                    r.boundaryTurn = std::max(r.boundaryTurn, turn);
                }
                if (after[i] < 0 && r.front->currentVia.get() == r.exit2) after[i] = 0;
                if (after[i] >= 0 && after[i] < 5) ++after[i];
                all &= after[i] == 5;
            }
            if (all) break;
        }
        for (std::size_t i = 0; i < rides.size(); ++i) rides[i].arrived = after[i] == 5;
    }

    // Holds one ride to what it should have done.
    static void expectRode(const Ride& r) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(r.derailed);
        EXPECT_TRUE(r.arrived) << "the front bogie reached the second connecting piece";
        EXPECT_EQ(r.rear->currentVia.get(), r.exit1) << "the rear bogie is on the connecting track";
        EXPECT_EQ(r.kindsOnSwitch, (std::set<int>{r.kind})) << "both bogies followed the live branch";
        EXPECT_LE(r.largestTurn, 20.0);
        // Single-precision points about 100 units from the origin: an allowance of a few of their
        // rounding steps on top of the geometry's bound.
        EXPECT_LE(r.boundaryJump, r.jumpLimit + 1e-4);
    }
};

TEST_F(SwitchRideTest, PairsRunThroughEveryLayoutOnBothBranchesAtEveryHeading) {
    struct Layout {
        int tipo;
        const char* scene;
        const char* exits[2];  // the connecting track of the first branch, then of the other
        int kinds[2];          // the geometry of each branch
    } layouts[] = {
        {1, "switch_type1", {"exit_straight", "exit_curve"}, {4, 2}},
        {2, "switch_type2", {"exit_straight", "exit_curve"}, {4, 6}},
        {3, "switch_type3", {"exit_up", "exit_down"}, {2, 6}},
    };
    double worstJump = 0, worstTurn = 0, worstBoundaryTurn = 0;
    for (const Layout& layout : layouts) {
        for (int branch = 0; branch < 2; ++branch) {
            ViasIndex::clearInstance();
            ASSERT_TRUE(engine.loadSceneNow(layout.scene));
            frame();  // pieces register, pairs are put together and take their first step
            std::vector<Ride> rides;
            for (int heading : {0, 90, 180, 270}) {
                const std::string group = "h" + std::to_string(heading) + "/";
                Ride r;
                r.name = std::string(layout.scene) + (branch ? ", other branch" : ", first branch") +
                         ", heading " + std::to_string(heading);
                r.front = engine.find(group + "train/TrainPointDel")->getComponent<TrainWheelsMove>();
                r.rear = engine.find(group + "train/TrainPointTras")->getComponent<TrainWheelsMove>();
                r.piece = piece(group + "switch");
                r.exit1 = piece(group + layout.exits[branch] + "_1");
                r.exit2 = piece(group + layout.exits[branch] + "_2");
                r.kind = layout.kinds[branch];
                r.jumpLimit = jumpBound(largestEndOffset(layout.tipo, 0));
                if (branch == 1) {
                    Railway_2x2_bifurc* sw =
                        engine.find(group + "switch")->getComponentInChildren<Railway_2x2_bifurc>();
                    const int clicks = WorldUpdater::num_clicks;
                    sw->changeState();
                    ASSERT_EQ(WorldUpdater::num_clicks, clicks + 1) << r.name;
                }
                rides.push_back(r);
            }
            drive(rides);
            for (const Ride& r : rides) {
                expectRode(r);
                std::cout << "[ measured ] " << r.name << ": largest step at a piece boundary "
                          << r.boundaryJump << " (bound " << r.jumpLimit << "), largest heading change "
                          << r.largestTurn << " deg (at a boundary " << r.boundaryTurn << ")\n";
                worstJump = std::max(worstJump, r.boundaryJump);
                worstTurn = std::max(worstTurn, r.largestTurn);
                worstBoundaryTurn = std::max(worstBoundaryTurn, r.boundaryTurn);
            }
        }
    }
    std::cout << "[ measured ] all layouts, branches and headings: largest step at a piece boundary "
              << worstJump << " (a plain step is " << kNominalStep << "), largest heading change of a pair "
              << worstTurn << " deg, at a boundary " << worstBoundaryTurn << " deg\n";
}

TEST_F(SwitchRideTest, PairsComingOffEitherBranchRunThroughToTheSharedEnd) {
    // The same layouts driven the other way: the pair starts on a branch's connecting track and
    // leaves by the incoming straight. Positions are in the switch's own frame at heading 0 (its
    // corner at the origin), turned with the switch.
    struct Branch {
        glm::dvec2 exit;  // centre of the connecting piece next to the branch
        glm::dvec2 out;   // the way the connecting track leads away from the switch
        int kind;
    };
    struct Layout {
        int tipo;
        double mirror;  // type 2 is type 1 with x mirrored
        Branch branches[2];
    } layouts[] = {
        {1, 1, {{{-7.5, -2.5}, {-1, 0}, 4}, {{-2.5, 7.5}, {0, 1}, 2}}},
        {2, -1, {{{-7.5, -2.5}, {-1, 0}, 4}, {{-2.5, 7.5}, {0, 1}, 6}}},
        {3, 1, {{{-2.5, 7.5}, {0, 1}, 2}, {{-2.5, -12.5}, {0, -1}, 6}}},
    };
    int laid = 0;
    for (const Layout& layout : layouts) {
        for (int branch = 0; branch < 2; ++branch) {
            for (int heading : {0, 90, 180, 270}) {
                const Branch& b = layout.branches[branch];
                const double a = heading * kPi / 180;
                const fw::Vec3 corner(52.5f + 100 * laid++, 0, -17.5f);
                // Every cell centre and corner of a quarter-turned switch lies on the half-unit grid.
                auto world = [&](glm::dvec2 local, float y) {
                    const double x = local.x * layout.mirror, z = local.y;
                    return fw::Vec3(static_cast<float>(
                                        std::round(2 * (corner.x + x * std::cos(a) + z * std::sin(a))) / 2),
                                    y,
                                    static_cast<float>(
                                        std::round(2 * (corner.z - x * std::sin(a) + z * std::cos(a))) / 2));
                };
                const float along = static_cast<float>(heading % 180);
                const float across = static_cast<float>((heading + (b.out.x == 0 ? 90 : 0)) % 180);
                Railway_2x2_bifurc& sw = laySwitch(layout.tipo, corner, static_cast<float>(heading));
                const Railway* in1 = &layStraight("in_1", world({7.5, -2.5}, 0), along);
                const Railway* in2 = &layStraight("in_2", world({12.5, -2.5}, 0), along);
                layStraight("exit_1", world(b.exit, 0), across);
                layStraight("exit_2", world(b.exit + 5.0 * b.out, 0), across);
                // The front bogie 4.5 from the switch's edge, the rear one 3 behind it.
                BogieDriver& pair =
                    layPair("train", world(b.exit + 2.0 * b.out, 4.4f), world(b.exit + 5.0 * b.out, 4.4f));
                frame();
                if (branch == 1) sw.changeState();
                std::vector<Ride> rides(1);
                Ride& r = rides[0];
                r.name = "type " + std::to_string(layout.tipo) +
                         (branch ? ", other branch" : ", first branch") + ", heading " +
                         std::to_string(heading) + ", towards the shared end";
                r.front = pair.train_del.get();
                r.rear = pair.train_tras.get();
                r.piece = &sw;
                r.exit1 = in1;
                r.exit2 = in2;
                r.kind = b.kind;
                r.jumpLimit = jumpBound(largestEndOffset(layout.tipo, 0));
                drive(rides);
                expectRode(r);
                std::cout << "[ measured ] " << r.name << ": largest step at a piece boundary "
                          << r.boundaryJump << " (bound " << r.jumpLimit << "), largest heading change "
                          << r.largestTurn << " deg\n";
                // The pair is left where it stopped, far from the next case's track.
                pair.setEnabled(false);
            }
        }
    }
}

TEST_F(SwitchRideTest, ASecondCurveAtAHeadingThatRoundsTo360StaysOnTheTrack) {
    Railway_2x2_bifurc& sw = laySwitch(3, {2.5f, 0, 2.5f}, 359.6f);
    layStraight("in_1", {10, 0, 0});
    layStraight("in_2", {15, 0, 0});
    const Railway* exit1 = &layStraight("exit_down_1", {0, 0, -10}, 90);
    const Railway* exit2 = &layStraight("exit_down_2", {0, 0, -15}, 90);
    BogieDriver& pair = layPair("train", {9.5f, 4.4f, 0}, {12.5f, 4.4f, 0});
    frame();
    sw.changeState();
    std::vector<Ride> rides(1);
    Ride& r = rides[0];
    r.name = "type 3 at 359.6 degrees, second curve";
    r.front = pair.train_del.get();
    r.rear = pair.train_tras.get();
    r.piece = &sw;
    r.exit1 = exit1;
    r.exit2 = exit2;
    r.kind = 6;
    r.jumpLimit = jumpBound(largestEndOffset(3, 359.6));
    drive(rides);
    expectRode(r);
}

TEST_F(SwitchRideTest, AToggleBetweenTheFrontAndTheRearBogiesEntriesSplitsThem) {
    // Bogies 14 apart, further than the straight branch is long: the front one has left the
    // switch before the rear one comes to it, so no bogie is on it and the tap is taken.
    Railway_2x2_bifurc& sw = laySwitch(1, {2.5f, 0, 2.5f});
    for (int i = 0; i < 5; ++i) layStraight("in_" + std::to_string(i + 1), {10.0f + 5 * i, 0, 0});
    const Railway* straightExit = &layStraight("exit_straight_1", {-5, 0, 0});
    layStraight("exit_straight_2", {-10, 0, 0});
    layStraight("exit_curve_1", {0, 0, 10}, 90);
    layStraight("exit_curve_2", {0, 0, 15}, 90);
    BogieDriver& pair = layPair("train", {9.5f, 4.4f, 0}, {23.5f, 4.4f, 0});
    frame();
    TrainWheelsMove& front = *pair.train_del;
    TrainWheelsMove& rear = *pair.train_tras;

    int steps = 0;
    while (front.currentVia.get() != straightExit && steps++ < 200) frame();
    ASSERT_EQ(front.currentVia.get(), straightExit);
    ASSERT_NE(rear.currentVia.get(), &sw) << "the rear bogie is not on the switch yet";
    EXPECT_FALSE(sw.hay_tren);
    sw.changeState();
    ASSERT_EQ(WorldUpdater::num_clicks, 1);
    ASSERT_EQ(sw.state, Railway_2x2_bifurc::MODO_CURVA);

    while (rear.currentVia.get() != &sw && steps++ < 300) frame();
    ASSERT_EQ(rear.currentVia.get(), &sw);
    frames(15);  // 3 units round the curve
    EXPECT_EQ(rear.tipo_via, 2) << "the rear bogie took the curve";
    EXPECT_GT(rear.nextz, 0.3f) << "and is bending away from the straight";
    EXPECT_EQ(front.tipo_via, 1);
    EXPECT_FLOAT_EQ(front.nextz, 0) << "the front bogie ran on along the straight";
    EXPECT_FALSE(front.descarrilar);
    EXPECT_FALSE(rear.descarrilar);
}

}  // namespace
