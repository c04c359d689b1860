#include "game/progress/GameServices.hpp"

#include <vector>

#include "ProgressFixture.hpp"
#include "game/progress/GPGSIds.hpp"

namespace {

// A platform service that answers as told and remembers what reached it.
class PlatformServices : public GameServices {
public:
    bool signedIn = false;
    int initializations = 0;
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
};

class GameServicesTest : public ProgressFixture {};

TEST_F(GameServicesTest, AnAchievementIsGrantedOnce) {
    PlatformServices services;
    ASSERT_TRUE(services.Awake());
    EXPECT_TRUE(Logros::setLogro(Logros::blow_cow));
    EXPECT_FALSE(Logros::setLogro(Logros::blow_cow));
    EXPECT_EQ(services.calls, std::vector<std::string>{"set blow_cow"});  // the key, not the platform id
    EXPECT_EQ(store->getInt("logro_blow_cow"), 1);

    openStore();  // a restart
    EXPECT_FALSE(Logros::setLogro(Logros::blow_cow));
    EXPECT_TRUE(Logros::setLogro(Logros::win_all));
    EXPECT_EQ(Logros::granted, (std::vector<std::string>{"blow_cow", "win_all"}));
}

TEST_F(GameServicesTest, SignedOutGrantsAreRecordedAndScoresParked) {
    EditorGameServices services;
    ASSERT_TRUE(services.Awake());
    EXPECT_FALSE(GameServicesBase::isLoggedGames());
    EXPECT_TRUE(Logros::setLogro(Logros::unlock_farwest1));
    EXPECT_EQ(store->getInt("logro_unlock_farwest1"), 1);

    GameServicesBase::sendScore(40, GameServicesTrain::LEADERBOARD_ID_FERROWICK);
    GameServicesBase::sendScore(25, GameServicesTrain::LEADERBOARD_ID_FERROWICK);
    EXPECT_EQ(store->getInt("pendingBestScore"), 40);
    fw::PreferenceStore onDisk(folder / "preferences.sqlite", log);  // sendScore saved the store
    EXPECT_EQ(onDisk.getInt("pendingBestScore"), 40);
}

TEST_F(GameServicesTest, SignedInScoresGoToThePlatform) {
    PlatformServices services;
    services.signedIn = true;
    ASSERT_TRUE(services.Awake());
    GameServicesBase::sendScore(107, GameServicesTrain::LEADERBOARD_ID_FERROWICK_LEVELS);
    Logros::addLogro(Logros::play_100, 5, 0, 100);
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{"score 107 fw-leaderboard-level-progression", "add play_100 5"}));
    EXPECT_FALSE(store->hasKey("pendingBestScore"));
    EXPECT_EQ(GameServicesBase::getShowName(), "Player One");
}

TEST_F(GameServicesTest, OneInstanceSurvivesAndInitialisesOnce) {
    EXPECT_EQ(GameServicesBase::GetInstance(), nullptr);
    EXPECT_FALSE(GameServicesBase::isLoggedGames());
    EXPECT_EQ(GameServicesBase::getPlayerID(), "");
    GameServicesBase::setAchievement("x");  // silent without an instance
    {
        PlatformServices first, second;
        EXPECT_TRUE(first.Awake());
        EXPECT_FALSE(second.Awake());
        EXPECT_EQ(GameServicesBase::GetInstance(), &first);
        first.Start();
        first.Start();
        EXPECT_EQ(first.initializations, 1);
        GameServicesBase::initialize();
        EXPECT_EQ(first.initializations, 2);
        EXPECT_EQ(second.initializations, 0);
    }
    EXPECT_EQ(GameServicesBase::GetInstance(), nullptr);
}

TEST_F(GameServicesTest, TheCatalogueMapsKeysToTheConfiguredIds) {
    ASSERT_EQ(Logros::LogrosKeys.size(), 20u);
    EXPECT_EQ(Logros::LogrosKeys.front(), "unlock_farwest1");
    EXPECT_EQ(Logros::LogrosKeys.back(), "win_all");
    EXPECT_EQ(Logros::achievements_android.size(), 20u);
    std::vector<std::string> order;
    Logros::achievements_android.forEach(
        [&](const std::string& key, const std::string&) { order.push_back(key); });
    EXPECT_EQ(order, Logros::LogrosKeys);
    EXPECT_EQ(*Logros::achievements_android.find("unlock_industrial2"), settings.text("achievement_rebuild"));
    EXPECT_EQ(*Logros::achievements_android.find("diferent_stations_4"),
              settings.text("achievement_colorblind"));
    EXPECT_EQ(GameServicesTrain::LEADERBOARD_ID_FERROWICK, settings.text("leaderboard_all_world_stars"));
    for (const GPGSIds::Field& field : GPGSIds::fields) EXPECT_FALSE(field.value->empty()) << field.name;
}

}  // namespace
