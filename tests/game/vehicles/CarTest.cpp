// Cars through the frame loop, from the game's templates: they drive their lanes (the right-hand
// one, 2.2 off a straight's middle line, 2.1 going -z, 7.9 or 12.35 round a curve's centre, worked
// out here from where the pieces stand), queue behind each other by bumper and move off when the way
// clears, stop on a piece whose barrier is lowered while they are on it, and are destroyed (once,
// thrown forward, blow_car) when they leave the road or hit each other.

#include "VehicleFixture.hpp"

#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/track/CarMovement.hpp"
#include "game/track/CarWheelsMove.hpp"
#include "game/track/Parachoques.hpp"
#include "game/track/Road_01.hpp"
#include "game/track/Road_curve.hpp"

#include <array>
#include <cmath>
#include <map>
#include <set>

namespace {

constexpr double kPi = 3.14159265358979323846;

class CarTest : public VehicleTest {
protected:
    CarMovement& car(const std::string& name) { return *object(name).getComponent<CarMovement>(); }
    Road_01& road(const std::string& name) { return *object(name).getComponent<Road_01>(); }
    // Length of the gap between two cars driving along x, nose of `back` to tail of `ahead`.
    static double gap(CarMovement& back, CarMovement& ahead) {
        return (ahead.gameObject().position().x - 2) - (back.gameObject().position().x + 2);
    }
};

// --- lanes ---

// Where a piece's lanes lie, from the layout rules alone: a straight's middle line through its
// origin; a curve's lanes round the inner corner of its block, which is 5 back along the piece's
// own x axis and 5 along its z axis from its origin (heading a turns +x to (cos a, -sin a) and +z
// to (sin a, cos a)).
glm::dvec2 curveCentre(fw::Vec3 origin, double headingDegrees) {
    const double a = headingDegrees * kPi / 180;
    const glm::dvec2 localX(std::cos(a), -std::sin(a)), localZ(std::sin(a), std::cos(a));
    return glm::dvec2(origin.x, origin.z) - 5.0 * localX + 5.0 * localZ;
}

TEST_F(CarTest, CarsKeepToTheirLanesRoundTheLoopBothWays) {
    load("road_loop");
    frame();
    std::vector<CarMovement*> cars = engine.findObjectsOfType<CarMovement>();
    ASSERT_EQ(cars.size(), 8u);
    struct Seen {
        glm::dvec2 last;
        std::set<std::string> pieces;
        std::set<double> radii;
    };
    std::map<const CarWheelsMove*, Seen> seen;
    auto axlesOf = [](CarMovement* c) { return std::array{c->train_del.get(), c->train_tras.get()}; };
    for (CarMovement* c : cars)
        for (const CarWheelsMove* axle : axlesOf(c)) {
            seen[axle].last = {axle->nextx, axle->nextz};
        }
    int checked = 0;
    for (int step = 0; step < 3000; ++step) {  // 60 s: about three laps
        frame();
        for (CarMovement* c : cars) {
            ASSERT_EQ(c->descarrilado, 0) << c->gameObject().name() << " at step " << step;
            for (const CarWheelsMove* axle : axlesOf(c)) {
                Seen& s = seen[axle];
                const glm::dvec2 at(axle->nextx, axle->nextz);
                const glm::dvec2 moved = at - s.last;
                // The step looked the road up before it moved the axle, along the piece it holds.
                const Road* piece = axle->currentVia.get();
                s.last = at;
                ASSERT_NE(piece, nullptr);
                const fw::GameObject& p = piece->gameObject();
                const std::string where =
                    c->gameObject().name() + " on " + p.name() + " at step " + std::to_string(step);
                s.pieces.insert(p.name());
                if (glm::length(moved) < 0.05) continue;  // standing: no direction to hold it to
                ++checked;
                const fw::Vec3 o = p.position();
                if (dynamic_cast<const Road_01*>(piece)) {
                    // Headings 0 and 180 run along x, 90 and 270 along z.
                    if (std::lround(p.heading() / 90) % 2 == 0)
                        EXPECT_NEAR(at.y, o.z + (moved.x > 0 ? -2.2 : 2.2), 1e-3) << where;
                    else
                        EXPECT_NEAR(at.x, o.x + (moved.y > 0 ? 2.2 : -2.1), 1e-3) << where;
                } else {
                    const double r = glm::distance(at, curveCentre(o, p.heading()));
                    const double lane = std::fabs(r - 7.9) < std::fabs(r - 12.35) ? 7.9 : 12.35;
                    EXPECT_NEAR(r, lane, 1e-3) << where;
                    s.radii.insert(lane);
                }
            }
        }
    }
    EXPECT_GT(checked, 40000);
    for (const auto& [axle, s] : seen) {
        const std::string name = axle->gameObject().parent()->name();
        EXPECT_EQ(s.pieces.size(), 8u) << name << " went all the way round";
        ASSERT_EQ(s.radii.size(), 1u) << name << " kept one lane round the curves";
        // Anticlockwise (east along the south road) is the outer lane.
        const bool outer = name == "east" || name == "north" || name == "west_n" || name == "south_w";
        EXPECT_EQ(*s.radii.begin(), outer ? 12.35 : 7.9) << name;
    }
}

// Where a car comes off a curve onto a straight, or off a straight onto a curve, it is already in
// the straight's lane: 2.2 to the right of the straight's middle line (2.1 going -z), the line
// through the straight's origin along its heading. Those lanes come from the straight's own layout
// rule alone, never from where the curve puts its centre; a curve that misplaced its centre (10
// from its origin along the diagonal) would hand the cars over up to 2.9 off the lane and off the
// road.
TEST_F(CarTest, CurvesHandCarsOverInTheStraightsLanes) {
    load("road_loop");
    frame();
    std::vector<CarMovement*> cars = engine.findObjectsOfType<CarMovement>();
    ASSERT_EQ(cars.size(), 8u);
    // How far a point is from the lane of a straight that a car moving `moved` keeps to.
    const auto offLane = [](const Road_01& road, glm::dvec2 at, glm::dvec2 moved) {
        const fw::Vec3 o = road.gameObject().position();
        if (std::lround(road.gameObject().heading() / 90) % 2 == 0)
            return std::fabs(at.y - (o.z + (moved.x > 0 ? -2.2 : 2.2)));
        return std::fabs(at.x - (o.x + (moved.y > 0 ? 2.2 : -2.1)));
    };
    struct Last {
        glm::dvec2 at;
        const Road* piece = nullptr;
    };
    // A straight's middle line runs 10 from its curve's centre, so its lanes lie at 10 - 2.2, 10 + 2.2
    // and, going -z, 10 - 2.1 and 10 + 2.1 from it; the curve's lanes are 7.9 and 12.35. The most
    // those numbers differ by, 0.25, is as far as a handover may be off.
    double allowed = 0;
    for (const double straight : {10 - 2.2, 10 + 2.2, 10 - 2.1, 10 + 2.1})
        allowed = std::max(allowed, std::min(std::fabs(straight - 7.9), std::fabs(straight - 12.35)));
    ASSERT_NEAR(allowed, 0.25, 1e-9);
    std::map<const CarWheelsMove*, Last> last;
    int handovers = 0;
    double worst = 0;
    for (int step = 0; step < 1500; ++step) {  // 30 s: more than a lap
        frame();
        for (CarMovement* c : cars) {
            ASSERT_EQ(c->descarrilado, 0) << c->gameObject().name();
            for (const CarWheelsMove* axle : {c->train_del.get(), c->train_tras.get()}) {
                Last& l = last[axle];
                const glm::dvec2 at(axle->nextx, axle->nextz);
                const Road* piece = axle->currentVia.get();
                const glm::dvec2 moved = at - l.at;
                const auto* straight = dynamic_cast<const Road_01*>(piece);
                const auto* before = dynamic_cast<const Road_01*>(l.piece);
                const bool curveNow = dynamic_cast<const Road_curve*>(piece) != nullptr;
                const bool curveBefore = dynamic_cast<const Road_curve*>(l.piece) != nullptr;
                if (glm::length(moved) > 0.05 && glm::length(moved) < 1) {
                    // Onto a straight: where the curve left it. Onto a curve: its first point.
                    const Road_01* road = straight && curveBefore ? straight
                                          : before && curveNow    ? before
                                                                  : nullptr;
                    if (road) {
                        const double off = offLane(*road, straight ? l.at : at, moved);
                        worst = std::max(worst, off);
                        EXPECT_LT(off, allowed + 1e-3)
                            << c->gameObject().name() << " between " << road->gameObject().name()
                            << " and a curve at step " << step;
                        ++handovers;
                    }
                }
                l.at = at;
                l.piece = piece;
            }
        }
    }
    // Eight cars, two axles, over four curves with two ends each at least once.
    EXPECT_GE(handovers, 8 * 2 * 4 * 2);
    RecordProperty("worst_offset_from_the_lane", std::to_string(worst));
}

TEST_F(CarTest, AnAxleEnteringACurveTakesTheLaneOnItsSideOfTenUnits) {
    load("road_loop");
    frame();
    const fw::GameObject& curve = object("road_se");
    const glm::dvec2 centre = curveCentre(curve.position(), curve.heading());
    for (double from : {9.0, 11.0}) {
        SCOPED_TRACE(from);
        // On the curve's diagonal through the middle of its block, towards the outer corner.
        const glm::dvec2 at = centre + from * glm::normalize(glm::dvec2(1, -1));
        fw::GameObject& axleObject = engine.createObject("axle");
        axleObject.setTag("trainpoint");
        axleObject.setPosition({static_cast<float>(at.x), 4.24f, static_cast<float>(at.y)});
        CarWheelsMove& axle = axleObject.addComponent<CarWheelsMove>();
        frame();
        axle.UpdateVia();  // what the car controller has each of its axles do at each step
        ASSERT_EQ(axle.currentVia.get(), curve.getComponent<Road_curve>());
        EXPECT_EQ(axle.tipo_via, 2);
        EXPECT_FLOAT_EQ(axle.radius, from < 10 ? 7.9f : 12.35f);
        EXPECT_NEAR(glm::distance(glm::dvec2(axle.nextx, axle.nextz), centre), axle.radius, 1e-4)
            << "snapped";
        axleObject.destroy();
        frame();
    }
}

TEST_F(CarTest, ACurveRegistersItsBlockLessTheInnerAndOuterCorners) {
    load("road_loop");
    frame();
    ViasIndex& index = ViasIndex::getInstance();
    fw::GameObject& probe = engine.createObject("probe");
    // The south-east curve (unturned, origin (27.5, 7.5)): cells x 5 to 7, z 0 to 2, less (5, 2)
    // inside the bend and (7, 0) outside it.
    Road* curve = object("road_se").getComponent<Road>();
    for (int x = 5; x <= 7; ++x)
        for (int z = 0; z <= 2; ++z) {
            const bool corner = (x == 5 && z == 2) || (x == 7 && z == 0);
            EXPECT_EQ(index.checkRoadIndex(x, z, probe, curve) == curve, !corner) << x << ", " << z;
        }
}

// --- queueing and stopping ---

TEST_F(CarTest, ACarQueuesBehindAnotherAndMovesOffWhenItLeaves) {
    load("road_line");
    frame();
    CarMovement& lead = car("lead");
    CarMovement& follower = car("follower");
    const Parachoques& bumper = *follower.parachoq;
    // The lead stops on the lowered piece; the follower comes up behind it.
    run(8);
    EXPECT_EQ(lead.vel_act, 0);
    EXPECT_EQ(follower.vel_act, 0);
    EXPECT_TRUE(bumper.chocando);
    EXPECT_GT(gap(follower, lead), 0.2) << "stopped short of it";
    EXPECT_LT(gap(follower, lead), 3.2) << "within its bumper";
    EXPECT_EQ(lead.descarrilado + follower.descarrilado, 0);

    // While it touches, the follower brakes at twice the rate: 2 * 5.5 * 2 per second.
    follower.vel_act = 5;
    frame();
    EXPECT_NEAR(follower.vel_act, 5 - 2 * 0.02 * 5.5 * 2, 1e-5);
    run(1);
    const double waiting = follower.gameObject().position().x;

    road("p4").setFrenando(false);  // the barrier goes up
    run(1);
    EXPECT_GT(lead.vel_act, 1.5f);
    EXPECT_EQ(follower.gameObject().position().x, waiting) << "the lead has not left the bumper yet";
    run(2);
    EXPECT_FALSE(bumper.chocando);
    EXPECT_GT(follower.vel_act, 0.5f);
    EXPECT_GT(follower.gameObject().position().x, waiting + 0.5);
    EXPECT_EQ(lead.descarrilado + follower.descarrilado, 0);
}

TEST_F(CarTest, LoweringTheBarrierOfAPieceStopsACarAlreadyOnIt) {
    load("road_line");
    frame();
    CarMovement& lead = car("lead");
    Road_01& p3 = road("p3");
    // The lead's front axle on p3 (x 22.5 to 32.5) at about 4.6 units per second.
    while (lead.train_del->currentVia.get() != &p3) frame();
    frames(5);
    ASSERT_EQ(p3.currentTrainWheel1.get(), lead.train_del.get());
    ASSERT_FALSE(lead.train_del->frenando);
    const float before = lead.vel_act;
    ASSERT_GT(before, 4);
    p3.setFrenando(true);
    frame();
    EXPECT_NEAR(lead.vel_act, before - 2 * 0.02 * 5.5, 1e-5) << "brakes at 11 units per second squared";
    const float x0 = lead.gameObject().position().x;
    run(2);
    EXPECT_EQ(lead.vel_act, 0);
    // v^2 / 22 units to a stop, to within the steps' rounding.
    EXPECT_NEAR(lead.gameObject().position().x - x0, before * before / 22, 0.25);
    const double stopped = lead.gameObject().position().x;
    run(2);
    EXPECT_EQ(lead.gameObject().position().x, stopped);
    p3.setFrenando(false);
    run(1);
    EXPECT_NEAR(lead.vel_act, 2, 1e-4) << "off again at 2 units per second squared";
}

TEST_F(CarTest, OnlyTwoFrontAxlesAreHeldByAPiece) {
    load("road_line");
    frame();
    Road_01& p6 = road("p6");
    std::vector<CarWheelsMove*> axles;
    for (int i = 0; i < 3; ++i) {
        fw::GameObject& o = engine.createObject("axle" + std::to_string(i));
        o.setTag("trainpoint");
        o.setPosition({55.0f + i, 4.24f, 0.3f});
        axles.push_back(&o.addComponent<CarWheelsMove>());
        frame();
        axles.back()->UpdateVia();  // each enters the piece in turn (a car has its axles look up)
    }
    EXPECT_EQ(p6.currentTrainWheel1.get(), axles[0]);
    EXPECT_EQ(p6.currentTrainWheel2.get(), axles[2]) << "the third displaced the second";
    p6.setFrenando(true);
    EXPECT_TRUE(axles[0]->frenando);
    EXPECT_FALSE(axles[1]->frenando) << "the displaced axle keeps its old flag";
    EXPECT_TRUE(axles[2]->frenando);
    EXPECT_EQ(p6.getTrain(), nullptr) << "loose axles belong to no car";
}

TEST_F(CarTest, GetTrainNamesTheCarWhoseFrontAxleIsOnThePiece) {
    load("road_line");
    frame();
    EXPECT_EQ(road("p3").getTrain(), nullptr);
    EXPECT_EQ(road("p2").getTrain(), &car("lead"));
    EXPECT_EQ(road("p1").getTrain(), &car("follower"));
}

// A road light as far as the road sees it: it counts the times it is toggled.
class CountingLight : public SemaforoBase {
public:
    int changes = 0;
    void changeSemaforo() override { ++changes; }
};

TEST_F(CarTest, ATapOnTheRoadTogglesItsLightAndOnlyThen) {
    world.installPicker();
    load("road_line");
    frame();
    Road_01& p2 = road("p2");
    CountingLight& light = engine.createObject("light").addComponent<CountingLight>();
    const fw::Camera& camera = *object("Main Camera").getComponent<fw::Camera>();
    // On the asphalt, clear of the cars (they stand at z = 0.3 on p1 and p2).
    const fw::Vec3 onRoad = p2.gameObject().position() + fw::Vec3(3, 3.75f, 3.5f);
    const fw::Vec2 at(camera.worldToScreen(onRoad, engine.screenWidth(), engine.screenHeight()));
    auto tap = [&] {
        engine.input().pointerPressed(at);
        frame();
        engine.input().pointerReleased(at);
        frame();
    };
    engine.time().setTimeScale(0);  // the cars stay where they are
    tap();
    EXPECT_EQ(light.changes, 0) << "a road with no light";
    p2.setSemaforo(&light);
    EXPECT_TRUE(p2.is_semaforo);
    tap();
    EXPECT_EQ(light.changes, 1);
    tap();
    EXPECT_EQ(light.changes, 2);
}

// --- destruction ---

TEST_F(CarTest, ACarLeavingTheRoadIsThrownForwardOnceAndGrantsTheAchievement) {
    load("road_line");
    frame();
    CarMovement& lead = car("lead");
    road("p4").frenando = false;  // nothing in the way from here on
    float speed = 0;
    while (lead.descarrilado == 0 && engine.time().time() < 30) {
        speed = lead.vel_act;
        frame();
    }
    ASSERT_EQ(lead.descarrilado, 1);
    EXPECT_GT(lead.gameObject().position().x, 62.5 - 1.3 - 0.5) << "its front axle went past the end";
    EXPECT_TRUE(granted(Logros::blow_car));
    const fw::Rigidbody& body = *lead.getComponent<fw::Rigidbody>();
    EXPECT_TRUE(body.useGravity);
    EXPECT_FALSE(body.isKinematic);
    frame();
    EXPECT_NEAR(body.velocity().x, speed, 0.3) << "thrown along its way";
    EXPECT_FALSE(lead.shadow->activeSelf());
    const fw::Vec3 thrown = lead.gameObject().position();
    run(1);
    EXPECT_LT(lead.gameObject().position().y, thrown.y - 3) << "falls";
    EXPECT_GT(lead.gameObject().position().x, thrown.x + 3);
    lead.descarrilar();
    EXPECT_EQ(std::count(Logros::granted.begin(), Logros::granted.end(), Logros::blow_car), 1);
    EXPECT_EQ(engine.time().timeScale(), 1) << "no loss of the level by itself";
}

TEST_F(CarTest, TwoCarsThatTouchDestroyEachOther) {
    load("road_line");
    // The follower put right on top of the lead.
    object("follower").setPosition({17, 4.2439224f, 0.3f});
    frames(3);
    EXPECT_EQ(car("lead").descarrilado, 1);
    EXPECT_EQ(car("follower").descarrilado, 1);
    EXPECT_TRUE(granted(Logros::blow_car));
}

TEST_F(CarTest, EachCarWearsOneOfItsPaints) {
    load("road_loop");
    frame();
    std::set<std::string> worn;
    for (CarMovement* c : engine.findObjectsOfType<CarMovement>()) {
        ASSERT_EQ(c->pinturas.size(), 6u);
        const fw::MeshRenderer& body = *c->gameObject().findChild("body")->getComponent<fw::MeshRenderer>();
        const fw::Color colour = body.material.color();
        bool found = false;
        for (const fw::Material& paint : c->pinturas) found = found || paint.color() == colour;
        EXPECT_TRUE(found) << c->gameObject().name();
        worn.insert(std::to_string(colour.r) + std::to_string(colour.g) + std::to_string(colour.b));
    }
    EXPECT_GE(worn.size(), 2u) << "eight cars, six paints: not all alike";
}

// --- the bumper ---

TEST_F(CarTest, TheBumperDropsWhenAnyCarLeavesItAndIgnoresWhatIsNotACar) {
    load("bumper");
    frame();
    const Parachoques& bumper = *object("bumper").getComponent<Parachoques>();
    EXPECT_FALSE(bumper.chocando);
    object("cart").setPosition({0, 4, 0.5f});
    frame();
    EXPECT_FALSE(bumper.chocando) << "not a car";
    object("car_a").setPosition({0, 4, 2});
    frame();
    EXPECT_TRUE(bumper.chocando);
    object("car_b").setPosition({0, 4, -2});
    frame();
    EXPECT_TRUE(bumper.chocando);
    object("car_a").setPosition({10, 4, 0});
    frame();
    EXPECT_FALSE(bumper.chocando) << "one left, although the other still touches";
    object("car_b").setPosition({-10, 4, 0});
    frame();
    object("car_b").setPosition({0, 4, -2});
    frame();
    EXPECT_TRUE(bumper.chocando) << "a car coming in raises it again";
}

}  // namespace
