// The progress family's scene behaviours, on their own and in the demo scene file.

#include <string>
#include <vector>

#include "ProgressFixture.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneFiles.hpp"
#include "game/progress/GameServices.hpp"
#include "game/progress/ProgressComponents.hpp"
#include "game/progress/ProgressDemo.hpp"
#include "game/progress/Testplayerprefs.hpp"

namespace {

// Gives the log as bare texts, so that a test can compare everything a run said, in order, with
// one list.
class ProgressComponentsTest : public EngineProgressFixture {
protected:
    std::vector<std::string> logTexts() const {
        std::vector<std::string> texts;
        for (const fw::LogLine& line : engine.log().lines()) texts.push_back(line.text);
        return texts;
    }
};

TEST_F(ProgressComponentsTest, TheTestSceneCountsOneStartPerRunInTheEngineStore) {
    engine.createObject("prefs-test").addComponent<Testplayerprefs>();
    engine.frame(0.1);
    engine.frame(0.1);
    EXPECT_EQ(store->getInt("CURRENT_LEVEL"), 1) << "counted at the first frame only";

    // The components go before the store does: restart() destroys the old store and gives the
    // engine the new one.
    engine.clear();
    restart();
    // Planting 41 tells the two possible sources apart: a count kept in memory would go from 1 to
    // 2, one read from the store gives 42.
    store->setInt("CURRENT_LEVEL", 41);
    engine.createObject("prefs-test").addComponent<Testplayerprefs>();
    engine.frame(0.1);
    EXPECT_EQ(store->getInt("CURRENT_LEVEL"), 42);
    // The log outlives engine.clear(), so the line of the first run is still in front.
    EXPECT_EQ(logTexts(), (std::vector<std::string>{"cl=1", "cl=42"}));
    EXPECT_FALSE(PlayerPrefsCustom::prefs_data.contains("CURRENT_LEVEL"))
        << "the engine's store, not the table";
}

TEST_F(ProgressComponentsTest, TheTestSceneWithoutAStoreSaysSo) {
    // Only the engine loses its store. The fixture still holds it, so the last check can see that
    // nothing was written there.
    engine.setPreferences(nullptr);
    engine.createObject("prefs-test").addComponent<Testplayerprefs>();
    engine.frame(0.1);
    ASSERT_EQ(engine.log().lines().size(), 1u);
    EXPECT_EQ(engine.log().lines()[0].level, fw::LogLevel::Error);
    EXPECT_FALSE(store->hasKey("CURRENT_LEVEL"));
}

TEST_F(ProgressComponentsTest, TheDemoSceneLoadedTwiceKeepsOneServiceAndGrantsOnce) {
    fw::ComponentRegistry registry;
    registerProgressComponents(registry);
    fw::SceneFiles files(FERROWICK_ASSET_DIR, registry);
    engine.setSceneSource(&files);

    ASSERT_TRUE(engine.loadSceneNow("progress_demo"));
    // Kept to compare with the instance after the second load: the same address means that the
    // first service survived the change of scene.
    GameServicesBase* first = GameServicesBase::GetInstance();
    ASSERT_NE(dynamic_cast<GameServices*>(first), nullptr);
    for (int i = 0; i < 40; ++i) engine.frame(1.0 / 30);  // past the demo's one second
    ASSERT_TRUE(engine.loadSceneNow("progress_demo"));
    for (int i = 0; i < 40; ++i) engine.frame(1.0 / 30);

    EXPECT_EQ(GameServicesBase::GetInstance(), first);
    EXPECT_EQ(engine.findObjectsOfType<GameServicesBase>().size(), 1u);
    // Both loads ask for the achievement, yet the list holds it once. The log below shows the
    // second request answered with "was granted before".
    EXPECT_EQ(Logros::granted, std::vector<std::string>{"win_all"});
    EXPECT_EQ(store->getInt("CURRENT_LEVEL"), 2);
    EXPECT_EQ(LevelSelection::isLevelComplete(0, 0), 4);
    EXPECT_EQ(logTexts(), (std::vector<std::string>{
                              "cl=1",
                              "progress: entries read from the save file: 0; level 0_1 stands at 0",
                              "achievement win_all granted",
                              "progress: LevelComplete_0_1 = 4, save file written",
                              "cl=2",
                              "progress: entries read from the save file: 1; level 0_1 stands at 4",
                              "achievement win_all was granted before",
                              "progress: LevelComplete_0_1 = 4, save file written",
                          }));

    // What the second load read back was the save file's, not the engine store's.
    PlayerPrefsCustom::reset();
    // The reset emptied the table, so whatever the dump shows now must have come from the file. A
    // dump has one entry a line: key, tab, value.
    EXPECT_TRUE(GameServicesTrain::loadAppState());
    EXPECT_EQ(PlayerPrefsCustom::dump(), "LevelComplete_0_1\t4\n");
}

TEST_F(ProgressComponentsTest, TheDemoSaysSoWhenTheSaveFileIsNeitherReadNorWritten) {
    // A directory at this path makes both opening and replacing the file fail, whatever rights the
    // user running the tests has.
    std::filesystem::create_directories(saveFile());  // a folder where the file should be
    ProgressDemo& demo = engine.createObject("demo").addComponent<ProgressDemo>();
    demo.logro = "win_all";
    for (int i = 0; i < 40; ++i) engine.frame(1.0 / 30);
    // The grant and the level's value in memory go ahead without the file; only the wording about
    // the file changes, and the cause is logged separately as an error.
    EXPECT_EQ(logTexts(), (std::vector<std::string>{
                              "progress: the save file was not read; level 0_1 stands at 0",
                              "achievement win_all granted",
                              "progress: LevelComplete_0_1 = 4, save file not written",
                          }));
    EXPECT_TRUE(logged(fw::LogLevel::Error, "save file " + saveFile().string() + " not written"));
}

TEST_F(ProgressComponentsTest, TheDemoRefusesWhatIsNotInTheCatalogue) {
    // Each row differs from win_all, 0, 1, 3 in a single value, so the expected error can come
    // from that value alone.
    struct Case {
        std::string logro;
        int world, position, stars;
        std::string error;
    } cases[] = {
        {"win_everything", 0, 1, 3, "ProgressDemo: 'win_everything' is not an achievement key"},
        {"win_all", 7, 1, 3, "ProgressDemo: no level 7_1 with 3 stars"},
        {"win_all", 0, 25, 3, "ProgressDemo: no level 0_25 with 3 stars"},
        {"win_all", 0, 1, 4, "ProgressDemo: no level 0_1 with 4 stars"},
    };
    for (const Case& c : cases) {
        // The engine and its log are shared by all rows, and each row expects exactly one line.
        engine.log().clear();
        auto& demo = engine.createObject("progress").addComponent<ProgressDemo>();
        demo.logro = c.logro;
        demo.world = c.world;
        demo.position = c.position;
        demo.stars = c.stars;
        // Without a delay the demo acts at once. The second frame shows that a refusal is logged
        // once and not again at each frame.
        demo.delay = 0;
        engine.frame(0.1);
        engine.frame(0.1);
        EXPECT_EQ(logTexts(), std::vector<std::string>{c.error});
        // The refused demo must be gone before the next row, whose log may hold only its own
        // error.
        demo.gameObject().destroy();
        engine.frame(0.1);
    }
    // The refusal comes before any effect: even the rows with a valid achievement but a bad level
    // grant nothing and write no file.
    EXPECT_TRUE(Logros::granted.empty());
    EXPECT_FALSE(std::filesystem::exists(saveFile()));
}

}  // namespace
