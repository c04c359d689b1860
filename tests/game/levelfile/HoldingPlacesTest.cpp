// A bank and a station hold the train they hold until that train leaves: another locomotive leaving
// them (or, for a bank, coming in) does not let it go. A level in the level format, loaded by the
// game headless.
#include "LevelInPlay.hpp"

#include "engine/physics/Collider.hpp"
#include "game/level/Bank.hpp"
#include "game/level/TrainstationPickup.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/track/Railway_1x1.hpp"
#include "game/track/TrainMovement.hpp"

#include <gtest/gtest.h>

namespace {

using HoldingPlaces = LevelInPlay;

// Whether every piece under a bank or station brakes.
template <class Place>
bool holding(const Place& place) {
    bool all = !place.vias.empty();
    for (const auto& piece : place.vias) all = all && piece && piece->frenando;
    return all;
}

// The comings and goings are the trigger volume's own callbacks with the locomotives' colliders, in
// the order they happen when a train of another colour runs through just ahead of the bank's own,
// and when a train comes into a station while the one before it is still leaving.
TEST_F(HoldingPlaces, OnlyTheHeldTrainsLeavingLetsABankOrAStationGo) {
    open(
        "minClicks 1\n"
        "straight -14,0 0 x11\nbank bank -3,0 0 red\nstraight 0,0 0 x3\n"
        "station station 3,0 0 passengers blue 1\nstraight 6,0 0 x3\ndestination 9,0 0 red x2\n"
        "destination 0,6 0 blue x2\n"
        "train blue -8,0 0\ntrain red -12,0 0\n");
    fw::Collider& blue = *engine().find("locomotive_blue")->getComponent<fw::Collider>();
    fw::Collider& red = *engine().find("locomotive_red")->getComponent<fw::Collider>();
    const TrainMovement* redTrain = &locomotive("locomotive_red");
    {
        SCOPED_TRACE("the red bank");
        Bank& bank = *engine().findObjectOfType<Bank>();
        bank.onTriggerEnter(blue);
        EXPECT_FALSE(holding(bank)) << "blue runs through";
        bank.onTriggerEnter(red);
        EXPECT_TRUE(holding(bank));
        bank.onTriggerExit(blue);
        EXPECT_EQ(bank.train.get(), redTrain) << "blue's leaving does not let red go";
        EXPECT_TRUE(holding(bank));
        bank.onTriggerEnter(blue);  // nor does another coming in
        EXPECT_EQ(bank.train.get(), redTrain);
        EXPECT_TRUE(holding(bank));
        bank.onTriggerExit(blue);
        bank.onTriggerExit(red);
        EXPECT_EQ(bank.train.get(), nullptr) << "red's own leaving does";
        EXPECT_FALSE(holding(bank));
    }
    {
        SCOPED_TRACE("the station");
        TrainstationPickup& station = *engine().findObjectOfType<TrainstationPickup>();
        station.onTriggerEnter(blue);
        EXPECT_TRUE(holding(station));
        station.setFrenando(false);  // blue tapped free, on its way out
        station.onTriggerEnter(red);
        EXPECT_TRUE(holding(station)) << "red is held";
        station.onTriggerExit(blue);
        EXPECT_EQ(station.train.get(), redTrain) << "blue's leaving does not let red go";
        EXPECT_TRUE(holding(station));
        station.onTriggerExit(red);
        EXPECT_EQ(station.train.get(), nullptr);
        EXPECT_FALSE(holding(station));
    }
}

}  // namespace
