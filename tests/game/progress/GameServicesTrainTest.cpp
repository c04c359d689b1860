/*
 * Checks how the game's save file is written and read back. The preference table is dumped as
 * lines of key, tab and value, enciphered into one line of text and stored in the save folder;
 * loading goes the other way. Tests fill the table, save or load, then compare file, table and
 * log. They share static state, the PlayerPrefsCustom table and the settings of GameServicesTrain,
 * besides the files in the fixture's folder. A load that fails leaves the table as it was, and the
 * unusable file is either moved to a ".damaged" name or left in place with saving refused.
 */
#include "game/progress/GameServicesTrain.hpp"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "ProgressFixture.hpp"
#include "engine/platform/SafeFile.hpp"
#include "engine/render/Texture.hpp"
#include "game/progress/EncDec.hpp"

namespace {

namespace fs = std::filesystem;

class GameServicesTrainTest : public ProgressFixture {
protected:
    // Parent folders are made first because an ofstream does not create them. The stream is a
    // temporary, so it is flushed and closed when the statement ends and the code under test sees
    // all the bytes.
    void write(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
};

TEST_F(GameServicesTrainTest, TheSaveFolderIsCompanyAndProductUnderTheDataFolder) {
    // The length 15 is passed because the text holds a NUL, at which a plain C string would end: 8
    // characters, the NUL, then 6 more. Slash and NUL are dropped, which leaves 13.
    EXPECT_EQ(GameServicesTrain::getValidFilename(std::string("Kor/vane\0 Games", 15)), "Korvane Games");
    EXPECT_EQ(GameServicesTrain::getPersistentDataPath(), (folder / "Korvane Games" / "Ferrowick").string());
    EXPECT_TRUE(fs::is_directory(folder / "Korvane Games" / "Ferrowick"));
    // Kept as it is, the slash would split the name into two nested folders.
    GameServicesTrain::companyName = "Korvane/Games";
    EXPECT_EQ(GameServicesTrain::saveFolderUnder("/x"), fs::path("/x/KorvaneGames/Ferrowick"));
}

TEST_F(GameServicesTrainTest, TheWriteProbe) {
    EXPECT_TRUE(GameServicesTrain::hasWriteAccessToFolder(folder.string()));
    EXPECT_FALSE(fs::exists(folder / "glenharrow_tmp_folder"));
    // Nothing can be created below a plain file, so the probe fails even for root, whom permission
    // bits would not stop.
    write(folder / "plain", "x");
    EXPECT_FALSE(GameServicesTrain::hasWriteAccessToFolder((folder / "plain").string()));
    EXPECT_TRUE(logged(fw::LogLevel::Warning, "glenharrow_tmp_folder"));
}

TEST_F(GameServicesTrainTest, TheSaveFileIsOneLineOfTheEncipheredDump) {
    PlayerPrefsCustom::SetInt("LevelComplete_0_1", 4);
    PlayerPrefsCustom::SetString("player", "Jos\xC3\xA9");
    EXPECT_TRUE(GameServicesTrain::saveAppState());
    std::string text = fw::SafeFile::read(saveFile());
    // The dump itself has two line ends; neither may show in the enciphered text.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(EncDec::Decrypt(text, "VelmoraQuistSalt"), "LevelComplete_0_1\t4\nplayer\tJos\xC3\xA9\n");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(GameServicesTrainTest, TextThatIsNotUtf8IsSavedAsReplacementCharactersAndReportedOnce) {
    PlayerPrefsCustom::SetString("ok", "1");
    // 0xE9 opens a three-byte sequence in UTF-8 and nothing follows it. The one bad byte becomes
    // the three bytes EF BF BD, the encoding of U+FFFD.
    PlayerPrefsCustom::SetString("player", "Jos\xE9");  // Latin-1, not UTF-8
    EXPECT_TRUE(GameServicesTrain::saveAppState());
    EXPECT_EQ(EncDec::Decrypt(fw::SafeFile::read(saveFile()), "VelmoraQuistSalt"),
              "ok\t1\nplayer\tJos\xEF\xBF\xBD\n");
    // An assertion that stops the test, since the next lines index the first entry.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, fw::LogLevel::Warning);
    EXPECT_EQ(log.lines()[0].text, "save file " + saveFile().string() +
                                       ": preference player holds bytes that are not UTF-8 text; they are "
                                       "saved as U+FFFD");

    // Later saves go on, and do not say it again.
    PlayerPrefsCustom::SetInt("LevelComplete_0_1", 2);
    EXPECT_TRUE(GameServicesTrain::saveAppState());
    EXPECT_TRUE(GameServicesTrain::saveAppState());
    EXPECT_EQ(log.lines().size(), 1u);
    // The later key comes last although it sorts before the others: the dump keeps the order in
    // which keys were first set.
    EXPECT_EQ(EncDec::Decrypt(fw::SafeFile::read(saveFile()), "VelmoraQuistSalt"),
              "ok\t1\nplayer\tJos\xEF\xBF\xBD\nLevelComplete_0_1\t2\n");
}

TEST_F(GameServicesTrainTest, AByteOrderMarkBeforeTheTextIsSkipped) {
    write(saveFile(), "\xEF\xBB\xBF" + EncDec::Encrypt("a\t1\n", "VelmoraQuistSalt"));
    EXPECT_TRUE(GameServicesTrain::loadAppState());
    EXPECT_EQ(PlayerPrefsCustom::dump(), "a\t1\n");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(fs::exists(saveFile().string() + ".damaged"));
}

TEST_F(GameServicesTrainTest, AFileFarLargerThanASaveIsRefusedBeforeItIsRead) {
    struct Case {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"a file one byte too long",
         [&] { write(saveFile(), std::string(GameServicesTrain::largestSaveFile + 1, 'A')); }},
        // No size to look at up front: the limit holds while reading.
        {"a device without end", [&] { fs::create_symlink("/dev/zero", saveFile()); }},
    };
    fs::create_directories(saveFile().parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes a link itself, never its target, and a file that is not there is no error.
        fs::remove(saveFile());
        log.clear();
        c.make();
        PlayerPrefsCustom::parse("kept\t1\n");
        EXPECT_FALSE(GameServicesTrain::loadAppState());
        // 4194304 is 4 x 1024 x 1024, so a file of 4194305 bytes is already refused.
        EXPECT_TRUE(logged(fw::LogLevel::Error,
                           "could not read " + saveFile().string() + ": it is longer than 4194304 bytes"));
        EXPECT_EQ(PlayerPrefsCustom::dump(), "kept\t1\n");
        // Kept aside as a file that does not decode is, so that the next save cannot replace it.
        EXPECT_FALSE(fs::exists(fs::symlink_status(saveFile())));
        // symlink_status looks at the link itself. The second case moves a link, and it is the
        // link that must have gone from the old name and arrived at the new one.
        const fs::path side = saveFile().string() + ".damaged";
        EXPECT_TRUE(fs::exists(fs::symlink_status(side)));
        EXPECT_TRUE(
            logged(fw::LogLevel::Error, "kept the save file that could not be read as " + side.string()));
        fs::remove(side);
    }

    // Nor does the game write a file it would refuse to read: the last good one stays.
    fs::remove(saveFile());
    // Saving works again straight after a refused load because the refused file was moved away;
    // compare ReadAndWriteErrorsAreLoggedAndLoseNothing, where it stays and blocks the save.
    EXPECT_TRUE(GameServicesTrain::saveAppState());
    const std::string before = fw::SafeFile::read(saveFile());
    // The value has 2097152 characters, half the limit, and the save must still fail: the plain
    // length of the table is not the figure to hold against the limit.
    PlayerPrefsCustom::SetString("huge", std::string(GameServicesTrain::largestSaveFile / 2, 'x'));
    EXPECT_FALSE(GameServicesTrain::saveAppState());
    EXPECT_TRUE(logged(fw::LogLevel::Error, "save file " + saveFile().string() + " not written"));
    EXPECT_EQ(fw::SafeFile::read(saveFile()), before);
}

TEST_F(GameServicesTrainTest, ASaveFolderThatCannotBeReadIsAnError) {
    // A folder that loops back on itself cannot be looked into, whoever runs the test.
    fs::create_directories(folder / "Korvane Games");
    // A relative target is resolved from the link's own folder, so this link names itself and
    // every lookup through it fails.
    fs::create_symlink("Ferrowick", folder / "Korvane Games" / "Ferrowick");
    PlayerPrefsCustom::parse("kept\t1\n");
    EXPECT_FALSE(GameServicesTrain::loadAppState());
    EXPECT_TRUE(logged(fw::LogLevel::Error, "save file " + saveFile().string() + " not read: "));
    EXPECT_EQ(PlayerPrefsCustom::dump(), "kept\t1\n");
    EXPECT_FALSE(GameServicesTrain::saveAppState());
    EXPECT_TRUE(logged(fw::LogLevel::Error, "save file " + saveFile().string() + " not written"));
}

TEST_F(GameServicesTrainTest, AStoreBegunAfterDamageGetsTheSaveFilesEntriesBack) {
    PlayerPrefsCustom::SetInt("LevelComplete_0_1", 4);
    PlayerPrefsCustom::SetInt("LevelComplete_0_2", 2);
    store->setInt("logro_win_all", 1);  // kept in the engine's store only
    ASSERT_TRUE(GameServicesTrain::saveAppState());
    // Attachment and store are let go before the database file is overwritten, so that openStore()
    // starts from the damaged bytes and not from a store still open.
    attachment = {};
    store.reset();
    write(folder / "preferences.sqlite", "this is no database");
    openStore();
    ASSERT_TRUE(store->startedAfterDamage());
    // Keys count levels from 1 and the calls from 0: LevelComplete_0_1 is level (0, 0). The 0
    // shows that the new store is empty before the restore.
    ASSERT_EQ(LevelSelection::isLevelComplete(0, 0), 0);

    // An entry that is not in the file shows that restoring goes from the file to the store
    // without passing through the table.
    PlayerPrefsCustom::parse("in the table\t1\n");
    EXPECT_TRUE(GameServicesTrain::restoreEngineStore());
    EXPECT_EQ(PlayerPrefsCustom::dump(), "in the table\t1\n") << "the table is left as it was";
    // Two, for the two LevelComplete keys; the key set directly in the store never reached the
    // save file.
    EXPECT_TRUE(logged(fw::LogLevel::Warning, "entries restored from the save file: 2"));
    // The next start reads them from the store's file.
    openStore();
    EXPECT_EQ(LevelSelection::isLevelComplete(0, 0), 4);
    EXPECT_EQ(LevelSelection::isLevelComplete(0, 1), 2);
    EXPECT_TRUE(LevelSelection::isLevelUnlocked(0, 2));
    EXPECT_FALSE(store->hasKey("logro_win_all")) << "no copy of it anywhere";
}

TEST_F(GameServicesTrainTest, AFileOfAnEarlierInstallationOpens) {
    // Written by another implementation of the format (Python's hashlib and the openssl tool).
    write(saveFile(),
          fw::SafeFile::read(fs::path(FERROWICK_TEST_DIR) / "fixtures" / "earlier_installation.fws"));
    EXPECT_TRUE(GameServicesTrain::loadAppState());
    EXPECT_TRUE(log.lines().empty());
    // The player's name holds characters of two, three and four UTF-8 bytes, so each longer form
    // is checked, and the time value shows that spaces and colons survive.
    EXPECT_EQ(PlayerPrefsCustom::dump(),
              "LevelComplete_0_1\t4\nNumberSkipsLeft\t2\nintentsLeftLastTime_level_industrial_01\t2024-03-05 "
              "9:07:41\nplayer\tJos\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x82\n");
    EXPECT_EQ(PlayerPrefsCustom::GetInt("NumberSkipsLeft"), 2);
}

TEST_F(GameServicesTrainTest, ASaveInterruptedMidWriteLeavesTheOldFileReadable) {
    PlayerPrefsCustom::SetInt("LevelComplete_0_1", 4);
    EXPECT_TRUE(GameServicesTrain::saveAppState());
    std::string before = fw::SafeFile::read(saveFile());

    // The child saves a much larger table under a file size limit, as a disk that fills up would.
    pid_t child = ::fork();
    // A child process is used because the file size limit holds for the whole process, and a
    // lowered hard limit cannot be raised again without privilege. The child's table is a copy, so
    // its 500 keys never reach the parent.
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Room for the old file and 100 bytes more, while the 500 entries take at least 11 bytes
        // each, over 5500 before enciphering. With SIGXFSZ ignored, the write that crosses the
        // limit returns an error instead of killing the child.
        rlimit limit{before.size() + 100, before.size() + 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        for (int i = 0; i < 500; ++i) PlayerPrefsCustom::SetString("key" + std::to_string(i), "value");
        log.clear();
        const bool written = GameServicesTrain::saveAppState();
        ::_exit(!written && logged(fw::LogLevel::Error, "save file " + saveFile().string() + " not written")
                    ? 3
                    : 4);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit code means something only if the child ended normally. _exit() gave it without
    // running the destructors and exit handlers the child inherited from the test program.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);  // the failure was reported and logged as an error

    EXPECT_EQ(fw::SafeFile::read(saveFile()), before);
    // Emptied first, so that the entry checked below can only have come from the file.
    PlayerPrefsCustom::reset();
    EXPECT_TRUE(GameServicesTrain::loadAppState());
    EXPECT_EQ(PlayerPrefsCustom::dump(), "LevelComplete_0_1\t4\n");
}

TEST_F(GameServicesTrainTest, AFileThatDoesNotDecodeIsKeptAsideAndTheTableKept) {
    // Two ways to fail: text that is not in the format at all, and text in the right format
    // enciphered with a different phrase.
    const std::string otherPhrase = EncDec::Encrypt("a\t1\n", "another pass phrase");
    for (const std::string& bytes : {std::string("not a save file"), otherPhrase}) {
        SCOPED_TRACE(bytes);
        // The round before left its own copy here, which must not be taken for this round's.
        fs::remove(saveFile().string() + ".damaged");
        log.clear();
        PlayerPrefsCustom::parse("kept\t1\n");
        write(saveFile(), bytes);
        EXPECT_FALSE(GameServicesTrain::loadAppState());
        EXPECT_TRUE(logged(fw::LogLevel::Error, saveFile().string() + " does not decode"));
        EXPECT_TRUE(logged(fw::LogLevel::Error, saveFile().string() + ".damaged"));
        EXPECT_EQ(PlayerPrefsCustom::dump(), "kept\t1\n");

        // The save may go ahead because the bad file has been moved; it writes a new file and
        // leaves the copy set aside unchanged.
        EXPECT_TRUE(GameServicesTrain::saveAppState());
        EXPECT_EQ(fw::SafeFile::read(saveFile().string() + ".damaged"), bytes);
        EXPECT_EQ(EncDec::Decrypt(fw::SafeFile::read(saveFile()), "VelmoraQuistSalt"), "kept\t1\n");
    }
}

TEST_F(GameServicesTrainTest, ReadAndWriteErrorsAreLoggedAndLoseNothing) {
    // A folder exists under the right name but cannot be read as a file, whatever the user's
    // rights. Unlike a file that does not decode, it stays where it is, so the save has to be
    // refused.
    fs::create_directories(saveFile());  // a folder where the file should be
    PlayerPrefsCustom::parse("kept\t1\n");
    EXPECT_FALSE(GameServicesTrain::loadAppState());
    EXPECT_TRUE(logged(fw::LogLevel::Error, "could not read " + saveFile().string()));
    // What could not be read is never saved over in that run.
    EXPECT_FALSE(GameServicesTrain::saveAppState());
    EXPECT_TRUE(logged(fw::LogLevel::Error, "save file " + saveFile().string() +
                                                " not written: it could not be read and is kept as it is"));
    EXPECT_TRUE(fs::is_directory(saveFile()));
    EXPECT_EQ(PlayerPrefsCustom::dump(), "kept\t1\n");
}

TEST_F(GameServicesTrainTest, NoFileIsWrittenWithoutThePassPhraseSetting) {
    GameServicesTrain::PREFS_NAME.clear();
    EXPECT_FALSE(GameServicesTrain::saveAppState());
    EXPECT_FALSE(fs::exists(saveFile()));
    EXPECT_TRUE(logged(fw::LogLevel::Error, "save pass phrase setting is not loaded"));
    // The phrase is static and outlives this test, so the settings are applied again for the tests
    // that follow. The checks above are EXPECTs, which lets this line run even when one fails.
    ProgressSettings::apply(settings);
}

TEST_F(GameServicesTrainTest, TheLoadedImageIsANewBlankPictureOf128By128) {
    const std::shared_ptr<fw::Texture> first = GameServicesTrain::getLoadedImageGame("http://banner/a.png");
    const std::shared_ptr<fw::Texture> second = GameServicesTrain::getLoadedImageGame("http://banner/a.png");
    ASSERT_TRUE(first && second);
    // Both pointers are still held here, so different addresses do mean two separate pictures for
    // the same link.
    EXPECT_NE(first, second) << "a new picture each time";
    EXPECT_EQ(first->width(), 128);
    EXPECT_EQ(first->height(), 128);
    // Four bytes a pixel: 128 x 128 x 4 = 65536.
    ASSERT_EQ(first->pixels().size(), 128u * 128u * 4u);
    EXPECT_TRUE(std::all_of(first->pixels().begin(), first->pixels().end(), [](uint8_t b) { return b == 0; }))
        << "blank: every pixel transparent";
}

}  // namespace

namespace {

TEST_F(GameServicesTrainTest, TheFirstUseOfTheTableReadsTheSaveFileWhereverTheGameStarted) {
    PlayerPrefsCustom::SetInt("LevelComplete_0_1", 4);
    PlayerPrefsCustom::SetInt("NumberSkipsLeft", 2);
    ASSERT_TRUE(GameServicesTrain::saveAppState());
    // A new run that enters a level straight away (the map, the screen-based menu, --scene):
    // its first touch of the table is the level's own key, then a save.
    struct Case {
        const char* name;
        std::function<void()> firstUse;
    } cases[] = {
        {"a value set", [] { PlayerPrefsCustom::SetInt("intents_left_level_demo1", 8); }},
        {"a key deleted", [] { PlayerPrefsCustom::DeleteKey("intentsLeftLastTime_level_demo1"); }},
        {"a value read", [] { EXPECT_EQ(PlayerPrefsCustom::GetInt("LevelComplete_0_1"), 4); }},
        {"a save", [] {}},
    };
    // Each round starts from the file the round before saved, so entries lost in one round would
    // be missing from the later ones too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefsCustom::reset();
        store->deleteAll();  // the table's entries must come from the file, not the store
        openStore();
        // The last case does nothing here: the save itself is then the first use and must read the
        // file before writing, or it would replace the entries with an empty table.
        c.firstUse();
        ASSERT_TRUE(GameServicesTrain::saveAppState());
        const std::string dump =
            EncDec::Decrypt(fw::SafeFile::read(saveFile()), GameServicesTrain::PREFS_NAME);
        // A search and not a comparison of the whole dump, as some cases add a key of their own.
        // The line end in the pattern makes the value exact: 4 would not match 40.
        EXPECT_NE(dump.find("LevelComplete_0_1\t4\n"), std::string::npos) << dump;
        EXPECT_NE(dump.find("NumberSkipsLeft\t2\n"), std::string::npos) << dump;
    }
}

TEST_F(GameServicesTrainTest, TemporaryFilesAnInterruptedSaveLeftAreRemovedAtTheNextRead) {
    PlayerPrefsCustom::SetInt("LevelComplete_0_1", 4);
    ASSERT_TRUE(GameServicesTrain::saveAppState());
    write(saveFile().string() + ".tmp", "old name");
    write(saveFile().string() + ".tmp-0123456789", "killed");
    // A link may be made before its target exists; the target is written next, so that following
    // the link by mistake would have a real file to destroy.
    fs::create_symlink(folder / "elsewhere", saveFile().string() + ".tmp-abcdefghij");
    write(folder / "elsewhere", "not ours");
    EXPECT_TRUE(GameServicesTrain::loadAppState());
    for (const char* left : {".tmp", ".tmp-0123456789", ".tmp-abcdefghij"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(saveFile().string() + left))) << left;
    EXPECT_EQ(fw::SafeFile::read(folder / "elsewhere"), "not ours") << "a link is removed, not followed";
    EXPECT_EQ(PlayerPrefsCustom::GetInt("LevelComplete_0_1"), 4);
}

}  // namespace
