// What the program does with a player's progress when it is run as a process: a second copy on one
// data folder, a level entered without the menu, settings that would name a folder outside.

#include "RunFerrowick.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Json.hpp"
#include "engine/platform/DataFolderLock.hpp"

namespace {

namespace fs = std::filesystem;

// Starts the built program as a separate process on a data folder made fresh for each test, and
// judges it by its exit status, its report, its error text and the files it leaves. The fixture
// keeps two nested folders: root takes the test's own side files, and data inside it is what the
// program is told to use, so a write that strays out of data shows up in root. Tests that need a
// second copy either hold the folder lock in this process or let the shell start two programs.
// Saved progress is read back through the program's own decode command, not by parsing the file
// here.
std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The search goes on one character after the last match, so overlapping matches count too: "aa" is
// found twice in "aaa". A file that read() could not open arrives here as empty text and counts 0,
// so a check for exactly one message also fails when the file was never written.
int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class ProgressRuns : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time in separate
        // processes out of each other's folders.
        root = fs::temp_directory_path() / ("ferrowick-runs-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process may have had the same id and left its files behind; a leftover save
        // or store would change what the program does at start.
        fs::remove_all(root);
        data = root / "data";
        fs::create_directories(data);
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path saveFile() const { return data / "Korvane Games" / "Ferrowick" / "data.fws"; }
    // The single quotes are for the shell, which would otherwise split a path at its spaces.
    std::string dataArg() const { return "--data-dir '" + data.string() + "'"; }

    fs::path root, data;
};

TEST_F(ProgressRuns, ASecondCopyOnOneDataFolderSaysSoOnceOnScreenAndInTheLogAndWritesNothing) {
    // The first copy: this test's own process, holding the folder as a running game does.
    auto first = std::make_unique<fw::DataFolderLock>(data);
    // The lock stays held through both runs below, until first.reset(); without it the second copy
    // would own the folder and save.
    ASSERT_TRUE(first->held());
    const fs::path gui = root / "gui.json";
    const Outcome second =
        ferrowick("sim progress_demo --seconds 2 " + dataArg() + " --gui '" + gui.string() + "'");
    ASSERT_EQ(second.status, 0) << second.err;
    const fw::Json report = fw::Json::parse(second.out, "report");
    int told = 0;
    for (const fw::Json& line : report.at("log").asArray()) {
        const std::string& text = line.at("text").asString();
        if (text.find("in use by another running copy of the game") != std::string::npos) ++told;
        // Being refused the folder is an ordinary way to run: the exit status is 0 and no log line
        // may have the level "error".
        EXPECT_NE(line.at("level").asString(), "error") << text;
    }
    EXPECT_EQ(told, 1);
    EXPECT_EQ(count(read(gui), "Another copy of the game is running"), 1) << "on screen, once";
    EXPECT_FALSE(fs::exists(saveFile())) << "the second copy saved";
    EXPECT_FALSE(fs::exists(data / "preferences.sqlite")) << "the second copy made a store";
    EXPECT_EQ(count(second.out, "save file written"), 0);
    // A level played by the second copy keeps quiet about the saves it leaves to the first.
    const Outcome level = ferrowick("sim level_industrial_01 --seconds 2 " + dataArg());
    ASSERT_EQ(level.status, 0) << level.err;
    EXPECT_EQ(count(level.out, "in use by another running copy of the game"), 1);
    EXPECT_EQ(count(level.out, "the save file was not written"), 0);

    // Once the first copy has gone, a run owns the folder and saves.
    first.reset();
    const Outcome alone = ferrowick("sim progress_demo --seconds 2 " + dataArg());
    ASSERT_EQ(alone.status, 0) << alone.err;
    EXPECT_EQ(count(alone.out, "another running copy"), 0);
    EXPECT_EQ(count(alone.out, "save file written"), 1);
    EXPECT_TRUE(fs::exists(saveFile()));
}

TEST_F(ProgressRuns, AStoreThatCannotBeKeptIsSaidOnScreenAsInTheLog) {
    // A directory at the store's path cannot be opened as a database file, whatever rights the
    // user running the test has.
    fs::create_directories(data / "preferences.sqlite");  // a folder where the store should be
    const fs::path gui = root / "gui.json";
    const Outcome run = ferrowick("sim demo --seconds 1 " + dataArg() + " --gui '" + gui.string() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(count(run.out, "values are kept in memory only"), 1);
    EXPECT_EQ(count(read(gui), "Your progress cannot be saved on this device"), 1);
    // And a store that is kept says nothing on screen.
    fs::remove(data / "preferences.sqlite");
    // This run writes to the same gui.json, which still holds the message from the run before, so
    // the count of 0 below also needs the file to have been replaced.
    ASSERT_EQ(ferrowick("sim demo --seconds 1 " + dataArg() + " --gui '" + gui.string() + "'").status, 0);
    EXPECT_EQ(count(read(gui), "Your progress cannot be saved"), 0);
}

TEST_F(ProgressRuns, TwoCopiesStartedTogetherLeaveOneReadableSaveFileAndOneOwner) {
    // Both started at once by the shell; the one that comes second only reads.
    const std::string one =
        "'" + std::string(FERROWICK_BINARY) + "' sim progress_demo --seconds 30 " + dataArg();
    // The first copy goes to the background and the second runs in the foreground. The closing
    // wait holds the shell until both have ended, so both output files are complete when they are
    // read.
    const std::string command = "(" + one + " >'" + (root / "a.json").string() + "' 2>/dev/null & " + one +
                                " >'" + (root / "b.json").string() + "' 2>/dev/null & wait)";
    // This is the status of wait, which is 0 when it is given no operands; how the two copies
    // fared is read from their reports.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string a = read(root / "a.json"), b = read(root / "b.json");
    const int written = count(a, "save file written") + count(b, "save file written");
    const int refused = count(a, "another running copy") + count(b, "another running copy");
    // Either they overlapped (one saved, the other was told) or they ran one after the other.
    EXPECT_TRUE((written == 1 && refused == 1) || (written == 2 && refused == 0)) << a << "\n" << b;
    const Outcome decoded = ferrowick("savefile decode " + dataArg());
    EXPECT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_NE(decoded.out.find("LevelComplete_0_1\t4\n"), std::string::npos) << decoded.out;
}

TEST_F(ProgressRuns, ALevelEnteredWithoutTheMenuKeepsWhatTheSaveFileHeld) {
    const Outcome made = ferrowick("savefile encode --out '" + root.string() + "/made.fws'",
                                   "LevelComplete_0_1\t4\nLevelComplete_0_2\t3\nNumberSkipsLeft\t2\n");
    ASSERT_EQ(made.status, 0) << made.err;
    // copy_file makes no folders, and no run has yet made the ones the save file lies in.
    fs::create_directories(saveFile().parent_path());
    fs::copy_file(root / "made.fws", saveFile());
    // A level straight from the command line: its set-up refills the tries and saves.
    const Outcome run = ferrowick("sim level_demo1 --seconds 1 " + dataArg());
    ASSERT_EQ(run.status, 0) << run.err;
    const Outcome decoded = ferrowick("savefile decode " + dataArg());
    ASSERT_EQ(decoded.status, 0) << decoded.err;
    EXPECT_NE(decoded.out.find("LevelComplete_0_1\t4\n"), std::string::npos) << decoded.out;
    EXPECT_NE(decoded.out.find("LevelComplete_0_2\t3\n"), std::string::npos) << decoded.out;
    EXPECT_NE(decoded.out.find("NumberSkipsLeft\t2\n"), std::string::npos) << decoded.out;
    EXPECT_NE(decoded.out.find("intents_left_level_demo1\t"), std::string::npos) << "the level's own key";
}

TEST_F(ProgressRuns, ACompanyOrProductThatNamesNoFolderOfItsOwnIsRefused) {
    const std::string shipped = read(fs::path(FERROWICK_ASSET_DIR) / "settings.json");
    for (const char* key : {"company", "product"}) {
        // Joined to the data folder, these values lead to that same folder, to its parent or to
        // the root of the file system, never to a new folder below it. With company "..", for
        // example, the save would land in root/Ferrowick, beside data.
        for (const char* value : {"", ".", "..", "/", "./", "/../"}) {
            SCOPED_TRACE(std::string(key) + " = '" + value + "'");
            std::string changed = shipped;
            const std::string from = std::string("\"") + key + "\": \"" +
                                     (std::string(key) == "company" ? "Korvane Games" : "Ferrowick") + "\"";
            const std::size_t at = changed.find(from);
            // The replacement needs the exact spelling and spacing of the shipped file. Stopping
            // here keeps the test from running on unchanged settings.
            ASSERT_NE(at, std::string::npos);
            changed.replace(at, from.size(), std::string("\"") + key + "\": \"" + value + "\"");
            const fs::path settings = root / "settings.json";
            // The unnamed stream is closed at the end of this statement, so the whole file is on
            // disk before the program reads it.
            std::ofstream(settings, std::ios::binary) << changed;
            for (const std::string& command : {"sim progress_demo --seconds 2 " + dataArg(),
                                               "savefile decode " + dataArg(), "--frames 1 " + dataArg()}) {
                const Outcome run = ferrowick(command + " --settings '" + settings.string() + "'");
                EXPECT_EQ(run.status, 2) << command;
                EXPECT_EQ(count(run.err, "\n"), 1) << run.err;
                EXPECT_NE(run.err.find(key), std::string::npos) << run.err;
            }
            // This looks only at the direct children of root, where a stray folder would appear;
            // the inside of data is checked on its own below.
            for (const auto& entry : fs::directory_iterator(root))
                EXPECT_TRUE(entry.path() == data || entry.path() == settings) << "written: " << entry.path();
            EXPECT_TRUE(fs::is_empty(data));
        }
    }
}

}  // namespace
