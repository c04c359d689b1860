/*
 * Checks how achievements, scores and player queries travel from the static calls of
 * GameServicesBase and Logros to the one live service object, and what lands in the preference
 * store when that object is absent or signed out. PlatformServices plays the native side and
 * records what reaches it, while the fixture's engine supplies scenes, frames and the store.
 * Frames matter here: the native start and the removal of a destroyed object both wait for
 * engine.frame, so the tests advance a frame before they assert on either.
 */
#include "game/progress/GameServices.hpp"

#include <memory>
#include <vector>

#include "ProgressFixture.hpp"
#include "game/progress/GPGSIds.hpp"

namespace {

// A platform service that answers as told and remembers what reached it.
class PlatformServices : public GameServices {
public:
    bool signedIn = false;
    // A count rather than a flag, so that a repeated native start can be told from a single one.
    int initializations = 0;
    // Calls in order of arrival, each flattened to text such as "add play_100 5", so one vector
    // comparison covers order, arguments and the absence of extra calls.
    std::vector<std::string> calls;

    void initializeNative() override { ++initializations; }
    void setAchievementNative(const std::string& code) override { calls.push_back("set " + code); }
    void addAchievementNative(const std::string& code, int val) override {
        calls.push_back("add " + code + " " + std::to_string(val));
    }
    void sendScoreNative(int val, const std::string& board) override {
        calls.push_back("score " + std::to_string(val) + " " + board);
    }
    bool isLoggedNative() override { return signedIn; }
    std::string getShowNameNative() override { return "Player One"; }
    std::string getPlayerIDNative() override { return "p-1"; }
};

class GameServicesTest : public EngineProgressFixture {
protected:
    // A service object at the root of the running scene; it wakes at once.
    template <class T = PlatformServices>
    T& place(const std::string& name) {
        return engine.createObject(name).addComponent<T>();
    }
    // What a scene load does to objects that were not kept: gone, with a fresh scene in their place.
    void loadOtherScene(const std::string& name) {
        engine.replaceScene(std::make_unique<fw::Scene>(name, 1));
    }
};

TEST_F(GameServicesTest, AnAchievementIsGrantedOnce) {
    PlatformServices& services = place("services");
    // The first grant returns true, reaches the platform and stores 1 under "logro_" plus the key.
    // The second returns false and makes no further native call, hence the single entry in calls.
    EXPECT_TRUE(Logros::setLogro(Logros::blow_cow));
    EXPECT_FALSE(Logros::setLogro(Logros::blow_cow));
    EXPECT_EQ(services.calls, std::vector<std::string>{"set blow_cow"});  // the key, not the platform id
    EXPECT_EQ(store->getInt("logro_blow_cow"), 1);

    restart();
    // The earlier grant still counts after the restart, and granted lists it ahead of the new
    // win_all.
    EXPECT_FALSE(Logros::setLogro(Logros::blow_cow));
    EXPECT_TRUE(Logros::setLogro(Logros::win_all));
    EXPECT_EQ(Logros::granted, (std::vector<std::string>{"blow_cow", "win_all"}));
}

TEST_F(GameServicesTest, SignedOutGrantsAreRecordedAndScoresParked) {
    place<EditorGameServices>("services");
    engine.frame(0.01);
    EXPECT_FALSE(GameServicesBase::isLoggedGames());
    EXPECT_TRUE(Logros::setLogro(Logros::unlock_farwest1));
    EXPECT_EQ(store->getInt("logro_unlock_farwest1"), 1);

    // What is parked is the best score, not the latest: 40 goes in first and the lower 25 leaves
    // it at 40.
    GameServicesBase::sendScore(40, GameServicesTrain::LEADERBOARD_ID_FERROWICK);
    GameServicesBase::sendScore(25, GameServicesTrain::LEADERBOARD_ID_FERROWICK);
    EXPECT_EQ(store->getInt("pendingBestScore"), 40);
    // A second store opened on the same file shows what reached the disk, not what the first store
    // holds in memory.
    fw::PreferenceStore onDisk(folder / "preferences.sqlite", log);  // sendScore saved the store
    EXPECT_EQ(onDisk.getInt("pendingBestScore"), 40);
}

TEST_F(GameServicesTest, SignedInScoresGoToThePlatform) {
    PlatformServices& services = place("services");
    services.signedIn = true;
    GameServicesBase::sendScore(107, GameServicesTrain::LEADERBOARD_ID_FERROWICK_LEVELS);
    // Of the numbers 5, 0 and 100 only the 5 is passed on to the native call.
    Logros::addLogro(Logros::play_100, 5, 0, 100);
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{"score 107 fw-leaderboard-level-progression", "add play_100 5"}));
    EXPECT_FALSE(store->hasKey("pendingBestScore"));
    EXPECT_EQ(GameServicesBase::getShowName(), "Player One");
}

TEST_F(GameServicesTest, WithoutAnInstanceEveryEntryPointIsSilent) {
    // With no service placed, queries answer null, false or empty text, and the calls below must
    // return without throwing.
    EXPECT_EQ(GameServicesBase::GetInstance(), nullptr);
    EXPECT_FALSE(GameServicesBase::isLoggedGames());
    EXPECT_EQ(GameServicesBase::getShowName(), "");
    EXPECT_EQ(GameServicesBase::getPlayerID(), "");
    GameServicesBase::inicializar();
    GameServicesBase::setAchievement("x");
    GameServicesBase::showLeaderBoard(GameServicesTrain::LEADERBOARD_ID_FERROWICK);
    // A score sent with no instance is parked in the same way as one sent while signed out.
    GameServicesBase::sendScore(12, GameServicesTrain::LEADERBOARD_ID_FERROWICK);
    EXPECT_EQ(store->getInt("pendingBestScore"), 12);
    EXPECT_FALSE(GameServicesBase::initialized) << "nothing to initialise yet";
    EXPECT_TRUE(Logros::setLogro(Logros::blow_car)) << "granted locally all the same";
    EXPECT_EQ(store->getInt("logro_blow_car"), 1);
}

TEST_F(GameServicesTest, TheFirstCopySurvivesSceneLoadsAndALaterCopyRemovesItself) {
    PlatformServices& first = place("services-1");
    EXPECT_EQ(GameServicesBase::GetInstance(), &first);
    EXPECT_EQ(first.initializations, 0) << "the native side starts at the first frame, not at creation";
    engine.frame(0.01);
    EXPECT_EQ(first.initializations, 1);

    loadOtherScene("level");
    PlatformServices& second = place("services-2");
    // Only the copy is signed in, which lets the isLoggedGames() check further down tell the two
    // apart: true would mean that the copy had answered.
    second.signedIn = true;
    // The copy's object is removed in this frame, so second must not be used after it.
    engine.frame(0.01);
    EXPECT_EQ(engine.find("services-2"), nullptr);
    EXPECT_EQ(engine.findObjectsOfType<GameServicesBase>().size(), 1u);
    loadOtherScene("menu");
    engine.frame(0.01);

    ASSERT_EQ(GameServicesBase::GetInstance(), &first);
    // The kept object is its own root and belongs to the persistent scene, which is why replacing
    // the running scene twice leaves it in place.
    EXPECT_EQ(&first.gameObject().root(), &first.gameObject());
    EXPECT_EQ(first.gameObject().scene(), &engine.persistentScene());
    EXPECT_FALSE(GameServicesBase::isLoggedGames()) << "the removed copy answered nothing";
    EXPECT_EQ(first.initializations, 1) << "once per process";
    GameServicesBase::initialize();
    EXPECT_EQ(first.initializations, 2) << "initialize asks again every time";
}

TEST_F(GameServicesTest, TheInstanceIsAbsentOnceItsObjectIsDestroyed) {
    PlatformServices& services = place("services");
    services.signedIn = true;
    engine.frame(0.01);
    // Without a true answer before the removal, the false one after it would prove nothing.
    ASSERT_TRUE(GameServicesBase::isLoggedGames());

    services.gameObject().destroy();
    EXPECT_EQ(GameServicesBase::GetInstance(), &services) << "removal waits for the end of the frame";
    // This frame ends the object's life, so the checks below go through the static calls and no
    // longer touch services.
    engine.frame(0.01);
    EXPECT_EQ(GameServicesBase::GetInstance(), nullptr);
    EXPECT_FALSE(GameServicesBase::isLoggedGames());
    EXPECT_EQ(GameServicesBase::getPlayerID(), "");
    GameServicesBase::sendScore(30, GameServicesTrain::LEADERBOARD_ID_FERROWICK);
    EXPECT_EQ(store->getInt("pendingBestScore"), 30) << "parked, not sent to a removed instance";

    // A copy placed after that becomes the instance, but the native side was initialised already.
    PlatformServices& next = place("services-again");
    engine.frame(0.01);
    EXPECT_EQ(GameServicesBase::GetInstance(), &next);
    EXPECT_EQ(next.initializations, 0);
    // Grants reach the new instance even though its own native start never ran.
    EXPECT_TRUE(Logros::setLogro(Logros::no_tries));
    EXPECT_EQ(next.calls, std::vector<std::string>{"set no_tries"});
}

TEST_F(GameServicesTest, TheCatalogueMapsKeysToTheConfiguredIds) {
    ASSERT_EQ(Logros::LogrosKeys.size(), 20u);
    EXPECT_EQ(Logros::LogrosKeys.front(), "unlock_farwest1");
    EXPECT_EQ(Logros::LogrosKeys.back(), "win_all");
    EXPECT_EQ(Logros::achievements_android.size(), 20u);
    std::vector<std::string> order;
    // The ids must be visited in the order of the key list. Equality of the two lists also rules
    // out a key that is in one and not in the other.
    Logros::achievements_android.forEach(
        [&](const std::string& key, const std::string&) { order.push_back(key); });
    EXPECT_EQ(order, Logros::LogrosKeys);
    // A key and the setting behind it need not resemble each other, so these pairs cannot be
    // derived from the names and are checked as data.
    EXPECT_EQ(*Logros::achievements_android.find("unlock_industrial2"), settings.text("achievement_rebuild"));
    EXPECT_EQ(*Logros::achievements_android.find("diferent_stations_4"),
              settings.text("achievement_colorblind"));
    EXPECT_EQ(GameServicesTrain::LEADERBOARD_ID_FERROWICK, settings.text("leaderboard_all_world_stars"));
    // Walking the field table means that an id added to it later is covered too; the field's name
    // tells which one was empty.
    for (const GPGSIds::Field& field : GPGSIds::fields) EXPECT_FALSE(field.value->empty()) << field.name;
}

}  // namespace
