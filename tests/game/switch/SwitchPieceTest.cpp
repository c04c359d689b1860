// The switch piece on its own: where its branches lie for each layout, the cells it registers by
// heading, the branch a bogie is handed on entry, and the taps it accepts, refuses and counts.

#include "SwitchFixture.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Point {
    double x, z;
};

// The two ends of the arc a bogie was handed, from its kind, centre and heading.
std::pair<Point, Point> arcEnds(const TrainWheelsMove& b) {
    const double k = b.tipo_via == 6 ? kPi / 2 : 0;
    const double t1 = kPi - b.ang + k, t2 = 3 * kPi / 2 - b.ang + k;
    return {{b.cx + b.radius * std::cos(t1), b.cz + b.radius * std::sin(t1)},
            {b.cx + b.radius * std::cos(t2), b.cz + b.radius * std::sin(t2)}};
}

void expectNear(Point p, Point expected, const char* what) {
    EXPECT_NEAR(p.x, expected.x, 2e-3) << what;
    EXPECT_NEAR(p.z, expected.z, 2e-3) << what;
}

// The whole registry is searched for the piece by address, so a cell registered in excess or under
// a wrong key shows up as well as a missing one.
std::set<std::string> cellsOf(const Railway_2x2_bifurc& piece) {
    std::set<std::string> keys;
    for (const auto& [key, stored] : *ViasIndex::getInstance().vias_index)
        if (stored.get() == &piece) keys.insert(key);
    return keys;
}

class SwitchPieceTest : public SwitchTest {
protected:
    // Hands `piece` a bogie as the registry would when it enters, and returns it.
    TrainWheelsMove& enter(Railway_2x2_bifurc& piece, fw::Vec3 at) {
        TrainWheelsMove& b = bogie("bogie_" + std::to_string(bogies++), at);
        piece.OnTriggerEnterNew(b.gameObject());
        return b;
    }
    int bogies = 0;
};

// The three switches share one corner. That does no harm here, as each bogie is handed to its
// piece directly and not found through a cell.
TEST_F(SwitchPieceTest, TheWorkedExampleForEachLayout) {
    // Origin (0, 0, 0), heading 0.
    Railway_2x2_bifurc& one = laySwitch(1, {0, 0, 0});
    Railway_2x2_bifurc& two = laySwitch(2, {0, 0, 0});
    Railway_2x2_bifurc& three = laySwitch(3, {0, 0, 0});
    frame();

    {
        SCOPED_TRACE("type 1");
        expectNear({one.cx, one.cz}, {5.0, 5.35}, "reference centre");
        EXPECT_EQ(one.state, Railway_2x2_bifurc::MODO_RECTA);
        TrainWheelsMove& straight = enter(one, {4.9f, 4.4f, -2.5f});
        EXPECT_EQ(straight.tipo_via, 4);
        expectNear({straight.cx, straight.cz}, {0, -2.5}, "straight centre");
        EXPECT_EQ(straight.ang, 0) << "along x, from x = -5 to 5";
        // The bogie has to leave first, or changeState would refuse the tap and the next entry
        // would get the straight again.
        one.OnTriggerExitNew(straight.gameObject());
        one.changeState();
        // No frame has run since the tap: the state changes inside changeState, so an entry gets
        // the new branch while the clips are still to play.
        TrainWheelsMove& curve = enter(one, {4.9f, 4.4f, -2.5f});
        EXPECT_EQ(curve.tipo_via, 2);
        expectNear({curve.cx, curve.cz}, {5.4, 5.35}, "curve centre");
        const auto [from, to] = arcEnds(curve);
        expectNear(from, {-2.45, 5.35}, "curve first end");
        expectNear(to, {5.4, -2.5}, "curve second end, where the straight ends too");
    }
    {
        SCOPED_TRACE("type 2");
        expectNear({two.cx, two.cz}, {-5.0, 5.35}, "reference centre");
        // Type 2 mirrors type 1 in x, so its bogie enters near x = -5, the end that the straight
        // and the curve have in common.
        TrainWheelsMove& straight = enter(two, {-4.9f, 4.4f, -2.5f});
        EXPECT_EQ(straight.tipo_via, 4);
        expectNear({straight.cx, straight.cz}, {0, -2.5}, "straight centre");
        EXPECT_EQ(straight.ang, 0);
        two.OnTriggerExitNew(straight.gameObject());
        two.changeState();
        TrainWheelsMove& curve = enter(two, {-4.9f, 4.4f, -2.5f});
        EXPECT_EQ(curve.tipo_via, 6);
        expectNear({curve.cx, curve.cz}, {-5.4, 5.35}, "curve centre");
        const auto [from, to] = arcEnds(curve);
        expectNear(from, {-5.4, -2.5}, "curve first end");
        expectNear(to, {2.45, 5.35}, "curve second end");
    }
    {
        SCOPED_TRACE("type 3");
        EXPECT_EQ(three.state, Railway_2x2_bifurc::MODO_CURVA) << "it starts on the first curve";
        expectNear({three.cx1, three.cz1}, {5.1493, 5.6446}, "first curve centre");
        expectNear({three.cx2, three.cz2}, {5.1493, -9.9623}, "second curve centre");
        EXPECT_FLOAT_EQ(three.ang1, 0);
        EXPECT_FLOAT_EQ(three.ang2, 3.1415927f);
        TrainWheelsMove& first = enter(three, {4.9f, 4.4f, -2.5f});
        EXPECT_EQ(first.tipo_via, 2);
        auto [up1, up2] = arcEnds(first);
        three.OnTriggerExitNew(first.gameObject());
        three.changeState();
        TrainWheelsMove& second = enter(three, {4.9f, 4.4f, -2.5f});
        EXPECT_EQ(second.tipo_via, 6);
        EXPECT_FLOAT_EQ(second.ang, 3.1415927f);
        // With heading pi and kind 6 the angles are pi / 2 and pi. From the centre (5.1493,
        // -9.9623) the ends are therefore (5.1493, -9.9623 + 7.85) = (5.1493, -2.1123) and (5.1493
        // - 7.85, -9.9623) = (-2.7007, -9.9623).
        auto [down1, down2] = arcEnds(second);
        // Both leave the +x edge near z = -2.2; one turns up to the top edge of the -x column, the
        // other down through the extra row below the block.
        EXPECT_NEAR(up2.x, 5.1493, 2e-3);
        EXPECT_NEAR(up2.z, -2.2, 0.01);
        EXPECT_NEAR(down1.x, 5.1493, 2e-3);
        EXPECT_NEAR(down1.z, -2.11, 0.01);
        EXPECT_NEAR(up1.x, -2.7, 0.01);
        EXPECT_NEAR(up1.z, 5.64, 0.01);
        EXPECT_NEAR(down2.x, -2.7, 0.01);
        EXPECT_NEAR(down2.z, -9.96, 0.01);
    }
}

TEST_F(SwitchPieceTest, EachBogieIsHandedTheBranchLiveAtItsOwnEntry) {
    Railway_2x2_bifurc& piece = laySwitch(1, {2.5f, 0, 2.5f});
    frame();
    // The corner is at (2.5, 2.5), so (7.4, 0) is the (4.9, -2.5) of the worked example, just
    // inside the +x end.
    TrainWheelsMove& front = enter(piece, {7.4f, 4.4f, 0});
    piece.OnTriggerExitNew(front.gameObject());
    EXPECT_EQ(front.tipo_via, 0) << "leaving hands over no geometry";
    piece.changeState();
    // Asserted because the rear bogie's curve means nothing unless this tap was accepted.
    ASSERT_EQ(WorldUpdater::num_clicks, 1);
    TrainWheelsMove& rear = enter(piece, {7.4f, 4.4f, 0});
    EXPECT_EQ(rear.tipo_via, 2);

    // A toggle while a bogie is on the switch would not move it; but it is refused anyway.
    piece.changeState();
    EXPECT_EQ(rear.tipo_via, 2);
    EXPECT_EQ(WorldUpdater::num_clicks, 1);
}

TEST_F(SwitchPieceTest, OnlyBogiesCountAndAnUnknownLayoutIsReported) {
    Railway_2x2_bifurc& piece = laySwitch(1, {2.5f, 0, 2.5f});
    Railway_2x2_bifurc& odd = laySwitch(1, {42.5f, 0, 2.5f});
    // The layout is changed after the template is made but before the first frame, when the switch
    // reads it to set itself up.
    odd.tipo_bifurcacion = 5;
    // The error is expected, so it is kept out of the test's output; the log still records it.
    engine.log().setEcho(false);
    frame();

    fw::GameObject& car = engine.createObject("car");
    car.setTag("car");
    // The car carries the same component as a bogie, which leaves its tag as the reason it is
    // ignored.
    car.addComponent<TrainWheelsMove>();
    piece.OnTriggerEnterNew(car);
    EXPECT_FALSE(piece.hay_tren);
    EXPECT_TRUE(plane(piece).is_enabled);

    bool reported = false;
    for (const fw::LogLine& line : engine.log().lines())
        reported |=
            line.level == fw::LogLevel::Error && line.text.find("tipo_bifurcacion is 5") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_EQ(odd.tipo_bifurcacion, 1) << "laid out as the default layout";
    EXPECT_EQ(cellsOf(odd).size(), 4u);
}

// The corner is the middle of a 2 by 2 block, so those four cells stay the same at every heading.
// The lowest cell is (x - 2.5) / 5, y / 11, (z - 2.5) / 5: the corner (-7.5, 11, 12.5) gives (-2,
// 1, 2). Type 3 adds two cells on the side its second curve reaches, at z - 1, x - 1, z + 2 and x
// + 2 for headings 0, 90, 180 and 270.
TEST_F(SwitchPieceTest, RegisteredCellsByHeading) {
    auto key = [](int x, int y, int z) { return ViasIndex::viaKey(x, y, z); };
    struct Case {
        int tipo;
        fw::Vec3 corner;
        float heading;
        std::set<std::string> cells;
    } cases[] = {
        {1, {2.5f, 0, 2.5f}, 0, {key(0, 0, 0), key(1, 0, 0), key(1, 0, 1), key(0, 0, 1)}},
        {2, {-7.5f, 11, 12.5f}, 90, {key(-2, 1, 2), key(-1, 1, 2), key(-1, 1, 3), key(-2, 1, 3)}},
        {1, {2.5f, 0, 2.5f}, 359.6f, {key(0, 0, 0), key(1, 0, 0), key(1, 0, 1), key(0, 0, 1)}},
        // The second curve's two extra cells follow the heading round.
        {3,
         {2.5f, 0, 2.5f},
         0,
         {key(0, 0, 0), key(1, 0, 0), key(1, 0, 1), key(0, 0, 1), key(0, 0, -1), key(1, 0, -1)}},
        {3,
         {2.5f, 0, 2.5f},
         90,
         {key(0, 0, 0), key(1, 0, 0), key(1, 0, 1), key(0, 0, 1), key(-1, 0, 0), key(-1, 0, 1)}},
        {3,
         {2.5f, 0, 2.5f},
         180,
         {key(0, 0, 0), key(1, 0, 0), key(1, 0, 1), key(0, 0, 1), key(0, 0, 2), key(1, 0, 2)}},
        {3,
         {2.5f, 0, 2.5f},
         270,
         {key(0, 0, 0), key(1, 0, 0), key(1, 0, 1), key(0, 0, 1), key(2, 0, 0), key(2, 0, 1)}},
        // A heading that rounds to 360 is the switch at 0; one a hair under 90 is the one at 90.
        {3,
         {2.5f, 0, 2.5f},
         359.6f,
         {key(0, 0, 0), key(1, 0, 0), key(1, 0, 1), key(0, 0, 1), key(0, 0, -1), key(1, 0, -1)}},
        {3,
         {2.5f, 0, 2.5f},
         89.99997f,
         {key(0, 0, 0), key(1, 0, 0), key(1, 0, 1), key(0, 0, 1), key(-1, 0, 0), key(-1, 0, 1)}},
        {3,
         {-12.5f, -11, 7.5f},
         180,
         {key(-3, -1, 1), key(-2, -1, 1), key(-2, -1, 2), key(-3, -1, 2), key(-3, -1, 3), key(-2, -1, 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.tipo << " at heading " << c.heading);
        // Most cases use the same corner, so the registry is emptied before each and the engine
        // after it; a cell left by an earlier switch would otherwise stand in the way.
        ViasIndex::clearInstance();
        Railway_2x2_bifurc& piece = laySwitch(c.tipo, c.corner, c.heading);
        frame();
        EXPECT_EQ(cellsOf(piece), c.cells);
        engine.clear();
    }
}

TEST_F(SwitchPieceTest, TheQuarterIndexPicksTheCorrectionAndARoundTurnGetsNone) {
    struct Case {
        float heading;
        int ang2i;
    } cases[] = {{0, 0}, {90, 1}, {180, 2}, {270, 3}, {134.4f, 1}, {359.6f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading);
        for (int tipo : {1, 2}) {
            Railway_2x2_bifurc& piece = laySwitch(tipo, {2.5f, 0, 2.5f}, c.heading);
            frame();
            EXPECT_EQ(piece.ang2i, c.ang2i);
            if (c.ang2i != 4) continue;
            // No correction: the centre is where the plain formula puts it.
            const double a = piece.ang;
            const double turn = tipo == 1 ? kPi : -kPi / 2;
            // The tolerance is fine enough to tell a corrected centre from a plain one: at heading
            // 0 the type 1 formula gives 7.5 * cos(45 degrees) = 5.3033 on both axes, while the
            // corrected offsets are 5.0 and 5.35.
            EXPECT_NEAR(piece.cx, 2.5 + std::cos(kPi / 4 - a + turn) * -7.5, 1e-4);
            EXPECT_NEAR(piece.cz, 2.5 + std::sin(kPi / 4 - a + turn) * -7.5 - (tipo == 2 ? 0.3133 : 0), 1e-4);
        }
    }
    // At a quarter turn the correction turns with the switch: the curve's centre is the one at
    // heading 0 turned about the corner.
    Railway_2x2_bifurc& at0 = laySwitch(1, {2.5f, 0, 2.5f}, 0);
    Railway_2x2_bifurc& at90 = laySwitch(1, {2.5f, 0, 2.5f}, 90);
    frame();
    // Heading 90 turns local x to -z and local z to +x: (dx, dz) becomes (dz, -dx).
    EXPECT_NEAR(at90.cx - 2.5, at0.cz - 2.5, 1e-4);
    // At heading 0 the centre stands (5.0, 5.35) off the corner, so at 90 it stands (5.35, -5.0)
    // off it, which is (7.85, -2.5) in the world.
    EXPECT_NEAR(at90.cz - 2.5, -(at0.cx - 2.5), 1e-4);
}

TEST_F(SwitchPieceTest, ATapIsRefusedAndNotCountedWhileABogieIsOnTheSwitch) {
    Railway_2x2_bifurc& piece = laySwitch(1, {2.5f, 0, 2.5f});
    fw::Animation& lever = layLever(piece);
    frame();
    TrainWheelsMove& b = bogie("bogie", {5, 4.4f, 0});
    // This entry goes through the registry: cell (1, 0, 0) is one of the switch's four, and
    // looking it up both returns the piece and puts the bogie on it.
    ASSERT_EQ(ViasIndex::getInstance().checkViaIndex(1, 0, 0, b.gameObject(), nullptr), &piece);
    ASSERT_TRUE(piece.hay_tren);

    // A refused tap leaves the count, state, clips and shown branch as they were; its only effects
    // are the error sound and the red flash of the plane.
    piece.changeState();
    EXPECT_EQ(WorldUpdater::num_clicks, 0);
    EXPECT_EQ(piece.state, Railway_2x2_bifurc::MODO_RECTA);
    EXPECT_FALSE(blades(piece).isPlaying());
    EXPECT_FALSE(lever.isPlaying());
    EXPECT_TRUE(piece.bifurc_b->activeSelf());
    EXPECT_EQ(played("error"), 1);
    EXPECT_EQ(played("click_switch"), 0);
    EXPECT_TRUE(plane(piece).animacion);
    EXPECT_EQ(plane(piece).hightlight_color, (fw::Color{1, 0, 0, 1}));

    piece.OnTriggerExitNew(b.gameObject());
    // No frame has run since the refusal, so the red flash is still going; it does not hold back
    // the next tap.
    piece.changeState();
    EXPECT_EQ(WorldUpdater::num_clicks, 1);
    EXPECT_EQ(piece.state, Railway_2x2_bifurc::MODO_CURVA);
    EXPECT_EQ(played("click_switch"), 1);
}

TEST_F(SwitchPieceTest, ATapIsRefusedAndNotCountedWhileTheSwitchOrItsLeverAnimates) {
    Railway_2x2_bifurc& piece = laySwitch(1, {2.5f, 0, 2.5f});
    fw::Animation& lever = layLever(piece);
    frame();
    piece.changeState();
    ASSERT_EQ(WorldUpdater::num_clicks, 1);
    frames(5);  // 0.1 s into clips of 0.5 s
    piece.changeState();
    EXPECT_EQ(WorldUpdater::num_clicks, 1);
    EXPECT_EQ(piece.state, Railway_2x2_bifurc::MODO_CURVA);
    EXPECT_EQ(played("error"), 1);

    // With the five frames above this makes 0.6 s, past the end of both 0.5 s clips.
    frames(25);
    ASSERT_FALSE(blades(piece).isPlaying());
    ASSERT_FALSE(lever.isPlaying());
    // Either animation must block a tap by itself. The clips are started directly on the
    // component, without the piece being told, so the refusal has to come from looking at both
    // animations.
    struct Case {
        const char* what;
        fw::Animation* playing;
        const char* clip;
    } cases[] = {{"the lever alone", &lever, "lever_02"}, {"the blades alone", &blades(piece), "1direccio2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.playing->play(c.clip);
        piece.changeState();
        EXPECT_EQ(WorldUpdater::num_clicks, 1);
        EXPECT_EQ(piece.state, Railway_2x2_bifurc::MODO_CURVA);
        // The clip runs out before the next case, so that only one animation is playing at a time.
        frames(30);
    }
    // With both at rest the same call is accepted, which shows that the playing clips caused the
    // refusals.
    piece.changeState();
    EXPECT_EQ(WorldUpdater::num_clicks, 2);
    EXPECT_EQ(piece.state, Railway_2x2_bifurc::MODO_RECTA);
}

TEST_F(SwitchPieceTest, TwoAcceptedTapsReturnToTheFirstStateAndCountTwo) {
    // `clips` and `levers` are indexed by tap, so the first entry is the clip that leaves the
    // starting branch. Type 3 starts on its curve, hence its lever clips come in the opposite
    // order.
    struct Case {
        int tipo;
        int first;
        const char* clips[2];
        const char* levers[2];
    } cases[] = {
        {1, Railway_2x2_bifurc::MODO_RECTA, {"1direccio1", "1direccio2"}, {"lever_01", "lever_02"}},
        {2, Railway_2x2_bifurc::MODO_RECTA, {"2direccio1", "2direccio2"}, {"lever_01", "lever_02"}},
        {3, Railway_2x2_bifurc::MODO_CURVA, {"izq_der", "der_izq"}, {"lever_02", "lever_01"}},
    };
    int switches = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.tipo);
        // The click count is static and outlives a switch, so it is put back to zero for each
        // case. The recorded sounds are not, which is why they are compared with a running total
        // below.
        WorldUpdater::num_clicks = 0;
        // The switches stand at x = 2.5, 32.5 and 62.5, clear of each other. The increment here
        // also makes `switches` the number laid so far by the time the sounds are counted.
        Railway_2x2_bifurc& piece = laySwitch(c.tipo, {2.5f + 30 * switches++, 0, 2.5f});
        fw::Animation& lever = layLever(piece);
        frame();
        EXPECT_EQ(piece.state, c.first);
        // The visual of the live branch is shown: a for the curve (type 3: the first curve).
        auto shown = [&] {
            return piece.bifurc_a->activeSelf() ? Railway_2x2_bifurc::MODO_CURVA
                                                : Railway_2x2_bifurc::MODO_RECTA;
        };
        // Exactly one visual may be active; only then is it enough for `shown` to look at
        // bifurc_a.
        EXPECT_NE(piece.bifurc_a->activeSelf(), piece.bifurc_b->activeSelf());
        EXPECT_EQ(shown(), c.first);

        for (int tap = 0; tap < 2; ++tap) {
            piece.changeState();
            EXPECT_EQ(WorldUpdater::num_clicks, tap + 1);
            EXPECT_EQ(piece.state, tap == 0 ? 1 - c.first : c.first);
            EXPECT_EQ(shown(), piece.state);
            EXPECT_NE(piece.bifurc_a->activeSelf(), piece.bifurc_b->activeSelf());
            EXPECT_TRUE(blades(piece).isPlaying(c.clips[tap])) << c.clips[tap];
            EXPECT_TRUE(lever.isPlaying(c.levers[tap])) << c.levers[tap];
            // 0.6 s lets the clips finish, without which the second tap would be refused.
            frames(30);
        }
        // Two accepted taps for each switch so far: 2, 4, then 6.
        EXPECT_EQ(played("click_switch"), 2 * switches);
    }
}

TEST_F(SwitchPieceTest, TheHighlightIsGreyFromTheFirstEntryUntilTheClipsEndAndNoBogieIsOn) {
    Railway_2x2_bifurc& piece = laySwitch(1, {2.5f, 0, 2.5f});
    layLever(piece);
    frame();
    HighlightPlane& high = plane(piece);
    EXPECT_TRUE(high.is_enabled);

    TrainWheelsMove& front = enter(piece, {7.4f, 4.4f, 0});
    // Two bogies are on at once, so the piece has to keep track of how many are there: a plain
    // flag cleared by the first exit would light the plane too early.
    TrainWheelsMove& rear = enter(piece, {7.4f, 4.4f, 0});
    EXPECT_FALSE(high.is_enabled);
    piece.OnTriggerExitNew(front.gameObject());
    // The plane is looked at after a frame, so that an update which wrongly enabled it would be
    // seen.
    frame();
    EXPECT_FALSE(high.is_enabled) << "the rear bogie is still on";
    EXPECT_TRUE(piece.hay_tren);
    piece.OnTriggerExitNew(rear.gameObject());
    frame();
    EXPECT_TRUE(high.is_enabled);
    EXPECT_EQ(played("activate_piece"), 1);

    // After a tap the plane flashes, ends near grey, and turns orange once the clips have run.
    piece.changeState();
    frames(15);  // 0.3 s: the flash is over, the clips are not
    EXPECT_FALSE(high.animacion);
    EXPECT_TRUE(piece.animacion);
    EXPECT_LT(high.tint().r, 0.5f);
    // Now 0.6 s after the tap, so the 0.5 s clips are over and the plane is back to its default
    // colour.
    frames(15);
    EXPECT_FALSE(piece.animacion);
    EXPECT_EQ(high.tint(), high.default_color);
    EXPECT_EQ(played("activate_piece"), 1) << "it was not disabled by the tap";
}

}  // namespace
