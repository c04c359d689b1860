// Stations and banks: the passenger queue laid out by lane and place, boarding every 2 s while the
// locomotive stands, the tap that lets it go; a bank's gold at 100 a second floored per frame, its
// limit, its badge and its tap guard.

#include "PiecesFixture.hpp"

#include "game/level/Bank.hpp"
#include "game/level/TrainstationPickup.hpp"

#include <cmath>

namespace {

class StationTest : public PiecesTest {
protected:
    // A station over cells -1..1 of a line along x, waiting for two colour-1 passengers and one of
    // colour 3.
    StationTest() {
        camera({0, 0, 0});
        running(5);
        line(-12, -2);
        line(2, 6);
        object = &piece("TrainstationPickup", "station", {0, 0, 0});
        station = object->getComponent<TrainstationPickup>();
        station->num_passengers = {2, 0, 1};
        frame();
    }
    fw::GameObject* object = nullptr;
    TrainstationPickup* station = nullptr;
};

TEST_F(StationTest, TheQueueStandsInItsColoursLanesAtPlacesFourAndTwoAndAHalf) {
    struct Expected {
        int colour, place;
        float x, z;
    } cases[] = {{1, 0, -3, 4}, {1, 1, -3, 2.5f}, {3, 0, 1, 4}};
    for (const Expected& e : cases) {
        const fw::GameObject* p = station->passenger_queue[e.colour - 1][e.place].get();
        ASSERT_NE(p, nullptr) << e.colour << " " << e.place;
        EXPECT_NEAR(p->position().x, e.x, 1e-5);
        EXPECT_NEAR(p->position().y, 1.602107, 1e-5);
        EXPECT_NEAR(p->position().z, e.z, 1e-5);
        EXPECT_NEAR(p->eulerAngles().x, 270, 1e-3) << "tilted -90 about x";
    }
    EXPECT_EQ(station->passenger_queue[0][2].get(), nullptr);
    EXPECT_EQ(station->passenger_queue[1][0].get(), nullptr);
    EXPECT_EQ(station->passenger_queue[2][1].get(), nullptr);
}

TEST_F(StationTest, TheLanesTurnWithTheStation) {
    // Heading 90: X = sx + v cos + B sin, Z = sz + B cos + v sin, with cos 0 and sin 1.
    fw::GameObject& turned = piece("TrainstationPickup", "turned", {100, 0, 50}, 90);
    turned.getComponent<TrainstationPickup>()->num_passengers = {1};
    frame();
    const fw::GameObject* p = turned.getComponent<TrainstationPickup>()->passenger_queue[0][0].get();
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->position().x, 100 + 4, 1e-4);
    EXPECT_NEAR(p->position().z, 50 - 3, 1e-4);
}

TEST_F(StationTest, AnotherColourIsHeldAndBoardsNothingAndATapLetsItGo) {
    TrainMovement& train = vehicle("locomotive", "blue", {-40, 0, 0}, 0, 2);
    runUntil([&] { return station->train && train.vel_act == 0; }, 1000);
    ASSERT_EQ(station->train.get(), &train);
    frames(300);
    EXPECT_EQ(train.vel_act, 0);
    EXPECT_EQ(WorldUpdater::passengers_earned, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(played("passenger_up"), 0);
    EXPECT_FALSE(train.finalizado) << "a station is a controlled stop";
    ASSERT_TRUE(tap(*object));
    EXPECT_EQ(WorldUpdater::num_clicks, 1);
    frames(10);
    EXPECT_GT(train.vel_act, 0);
}

TEST_F(StationTest, ItsColourBoardsOneEveryTwoSecondsThenTheStationChimesAndBlinks) {
    TrainMovement& train = vehicle("locomotive", "red", {-40, 0, 0}, 0, 1);
    // Coming to rest well after 2 s of set-up: the first boards at once, the next 2 s later.
    std::vector<double> boarded;
    double stoodAt = -1;
    fw::GameObject* second = station->passenger_queue[0][1].get();
    const fw::Vec3 secondAt = second->position();
    while (boarded.size() < 2 && gameTime() < 60) {
        const int before = WorldUpdater::passengers_earned[0];
        frame();
        if (stoodAt < 0 && station->train && train.vel_act == 0) stoodAt = gameTime();
        if (WorldUpdater::passengers_earned[0] > before) boarded.push_back(gameTime());
    }
    ASSERT_EQ(boarded.size(), 2u);
    EXPECT_GT(stoodAt, 2);
    EXPECT_NEAR(boarded[0] - stoodAt, 0.02, 1e-9)
        << "at the physics step after it came to rest (the station, laid first, looks before the train "
           "moves)";
    EXPECT_NEAR(boarded[1] - boarded[0], 2.0, 0.021);
    EXPECT_EQ(played("passenger_up"), 2);
    EXPECT_FALSE(station->passenger_queue[0][0]->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(played("passenger_full"), 1);
    EXPECT_TRUE(plane(*object).is_blinking);
    // The second moved up a place (1.5 along +z) in the second after the first boarded... and
    // was then hidden where it stood.
    EXPECT_NEAR(second->position().z, secondAt.z + 1.5f, 1e-3);
    frames(200);
    EXPECT_EQ(WorldUpdater::passengers_earned[0], 2);
    EXPECT_EQ(train.vel_act, 0) << "it waits for the tap";
}

TEST_F(StationTest, ATapBeforeTheSecondPassengerLetsTheTrainGoWithOneFewer) {
    TrainMovement& train = vehicle("locomotive", "red", {-40, 0, 0}, 0, 1);
    runUntil([&] { return WorldUpdater::passengers_earned[0] == 1; }, 2000);
    ASSERT_EQ(WorldUpdater::passengers_earned[0], 1);
    ASSERT_TRUE(tap(*object));
    EXPECT_EQ(WorldUpdater::num_clicks, 1);
    frames(300);
    EXPECT_EQ(WorldUpdater::passengers_earned[0], 1);
    EXPECT_TRUE(station->passenger_queue[0][1]->activeSelf());
    EXPECT_GT(train.gameObject().position().x, 10);
}

TEST_F(StationTest, AnEmptyStationRefusesATapAtAnyTime) {
    waiting();
    ASSERT_TRUE(tap(*object));
    EXPECT_EQ(WorldUpdater::num_clicks, 0);
    EXPECT_EQ(played("error"), 1);
}

class BankTest : public PiecesTest {
protected:
    BankTest() {
        camera({0, 0, 0});
        running(5);
        line(-12, -2);
        line(2, 6);
        object = &piece("Bank", "bank", {0, 0, 0});
        bank = object->getComponent<Bank>();
        frame();
    }
    // Runs until a locomotive of colour `colour` from the west stands in the bank (or has passed).
    TrainMovement& arrive(int colour) {
        TrainMovement& train = vehicle("locomotive", "train", {-40, 0, 0}, 0, colour);
        runUntil([&] { return (bank->train && train.vel_act == 0) || train.gameObject().position().x > 10; },
                 1000);
        return train;
    }
    void frameOf(double seconds) {
        engine.frame(seconds);
        audio.update(seconds);
    }
    bool coinsShown() const { return bank->coins && bank->coins->activeSelf(); }
    fw::GameObject* object = nullptr;
    Bank* bank = nullptr;
};

TEST_F(BankTest, ItPaysThreeHundredInAllAtAHundredASecond) {
    TrainMovement& train = arrive(1);
    ASSERT_EQ(train.vel_act, 0);
    // The bank was laid before the train, so in the step the train came to rest in it still saw it
    // moving: it pays from the next step on.
    EXPECT_EQ(bank->moneyEarned, 0);
    frame();
    EXPECT_EQ(bank->moneyEarned, 2) << "a physics step of 0.02 s: floor(2.0)";
    EXPECT_TRUE(coinsShown());
    frames(49);
    EXPECT_EQ(bank->moneyEarned, 100) << "one second";
    frames(200);
    EXPECT_EQ(bank->moneyEarned, 300);
    EXPECT_FLOAT_EQ(WorldUpdater::gold_earned, 300);
    EXPECT_FALSE(coinsShown()) << "empty: the coins stop";
    EXPECT_GE(played("Rail banco"), 1);
    EXPECT_EQ(train.vel_act, 0) << "held until tapped";
    ASSERT_TRUE(tap(*object));
    EXPECT_EQ(WorldUpdater::num_clicks, 1);
    frames(20);
    EXPECT_GT(train.vel_act, 0);
}

TEST_F(BankTest, ItPaysAHundredASecondOfGameTimeWhateverTheFramesLast) {
    ASSERT_EQ(arrive(1).vel_act, 0);
    frame();
    // Half a second of frames of each length: 25 physics steps, 50 gold, however they are cut up (a
    // frame of 1/30 s pays 3 or 4 by its steps, not floor(3.33); one of 9 ms none or 2).
    for (const double length : {1.0 / 30, 1.0 / 60, 1.0 / 15, 0.009, 0.1}) {
        SCOPED_TRACE(length);
        const int before = bank->moneyEarned;
        const double stepsBefore = engine.time().fixedTime() / 0.02;
        for (int i = 0; i < std::lround(0.5 / length); ++i) {
            frameOf(length);
            EXPECT_TRUE(coinsShown()) << "paying: a frame without a step does not stop the coins";
            EXPECT_FALSE(bank->showing_flecha) << "only an empty bank asks for the tap";
        }
        const long steps = std::lround(engine.time().fixedTime() / 0.02 - stepsBefore);
        EXPECT_EQ(bank->moneyEarned - before, 2 * steps);
        if (std::fabs(std::lround(0.5 / length) * length - 0.5) < 1e-9) {
            EXPECT_EQ(steps, 25);
        }
    }
}

TEST_F(BankTest, ALocomotiveOfAnotherColourRunsThrough) {
    TrainMovement& train = arrive(2);
    EXPECT_GT(train.gameObject().position().x, 10);
    EXPECT_EQ(bank->moneyEarned, 0);
}

TEST_F(BankTest, ItsTapIsGuardedAndItsBadgeCountsDownAndHidesUnderTheHud) {
    waiting();
    ASSERT_TRUE(tap(*object));
    EXPECT_EQ(played("error"), 0) << "before the start a tap does nothing at all";
    running(5);
    ASSERT_TRUE(tap(*object));
    EXPECT_EQ(played("error"), 1) << "running, with no train: refused";
    EXPECT_EQ(WorldUpdater::num_clicks, 0);

    // The badge sits at the bank's point on the screen, 0.08 W wide, with the gold left.
    const auto badge = [&]() -> const fw::GuiDrawItem* {
        for (const fw::GuiDrawItem& item : gui.drawList().items)
            if (item.texture == "Buttons/empty_black") return &item;
        return nullptr;
    };
    frame();
    const fw::GuiDrawItem* b = badge();
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->rect.x, 640, 1) << "the bank is under the screen's centre";
    EXPECT_NEAR(b->rect.y, 360, 1);
    EXPECT_NEAR(b->rect.width, 0.08 * 1280, 1e-3);
    EXPECT_NEAR(b->imageColor.a, 0.7f, 1e-6);
    bool counted = false;
    for (const fw::GuiDrawItem& item : gui.drawList().items) counted = counted || item.text == "300";
    EXPECT_TRUE(counted);
    // Paused: no badge; finished: none either.
    engine.time().setTimeScale(0);
    WorldUpdater::state = 2;
    frame();
    EXPECT_EQ(badge(), nullptr);
}

TEST_F(BankTest, ItsBadgeStaysOutOfTheHudZonesBeforeTheStartAndGoesWhenTheLevelIsFinished) {
    const float W = 1280, H = 720;
    const auto badgeDrawn = [&] {
        for (const fw::GuiDrawItem& item : gui.drawList().items)
            if (item.texture == "Buttons/empty_black") return true;
        return false;
    };
    frame();  // the first frame placed the badge where the bank shows
    WorldUpdater::is_tutorial = false;
    // Where the bank shows on the screen (the badge's corner), before the start and while running.
    const struct {
        float x, y;
        bool waiting, drawn;
    } cases[] = {
        {0.2f, 0.05f, true, false},                               // under the level number, top left
        {0.39f, 0.09f, true, false}, {0.41f, 0.05f, true, true},  // between the zones
        {0.7f, 0.14f, true, false},                               // under the counters, top right
        {0.7f, 0.16f, true, true},   {0.2f, 0.12f, true, true},
        {0.2f, 0.05f, false, true},  // running: the HUD zones no longer hide it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " W, " + std::to_string(c.y) + " H" +
                     (c.waiting ? " waiting" : ""));
        if (c.waiting)
            waiting();
        else
            running(5);
        bank->empty_rect.x = c.x * W;
        bank->empty_rect.y = c.y * H;
        frame();
        EXPECT_EQ(badgeDrawn(), c.drawn);
    }
    // A finished level shows no badge.
    running(5);
    bank->empty_rect.x = 0.5f * W;
    bank->empty_rect.y = 0.5f * H;
    frame();
    ASSERT_TRUE(badgeDrawn());
    WorldUpdater::finished = true;
    frame();
    EXPECT_FALSE(badgeDrawn());
    WorldUpdater::finished = false;
}

}  // namespace
