#include "game/progress/GameServicesTrain.hpp"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>

#include "ProgressFixture.hpp"
#include "engine/platform/SafeFile.hpp"
#include "engine/render/Texture.hpp"
#include "game/progress/EncDec.hpp"

namespace {

namespace fs = std::filesystem;

class GameServicesTrainTest : public ProgressFixture {
protected:
    void write(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
};

TEST_F(GameServicesTrainTest, TheSaveFolderIsCompanyAndProductUnderTheDataFolder) {
    EXPECT_EQ(GameServicesTrain::getValidFilename(std::string("Kor/vane\0 Games", 15)), "Korvane Games");
    EXPECT_EQ(GameServicesTrain::getPersistentDataPath(), (folder / "Korvane Games" / "Ferrowick").string());
    EXPECT_TRUE(fs::is_directory(folder / "Korvane Games" / "Ferrowick"));
    GameServicesTrain::companyName = "Korvane/Games";
    EXPECT_EQ(GameServicesTrain::saveFolderUnder("/x"), fs::path("/x/KorvaneGames/Ferrowick"));
}

TEST_F(GameServicesTrainTest, TheWriteProbe) {
    EXPECT_TRUE(GameServicesTrain::hasWriteAccessToFolder(folder.string()));
    EXPECT_FALSE(fs::exists(folder / "glenharrow_tmp_folder"));
    write(folder / "plain", "x");
    EXPECT_FALSE(GameServicesTrain::hasWriteAccessToFolder((folder / "plain").string()));
    EXPECT_TRUE(logged(fw::LogLevel::Warning, "glenharrow_tmp_folder"));
}

TEST_F(GameServicesTrainTest, TheSaveFileIsOneLineOfTheEncipheredDump) {
    PlayerPrefsCustom::SetInt("LevelComplete_0_1", 4);
    PlayerPrefsCustom::SetString("player", "Jos\xC3\xA9");
    GameServicesTrain::saveAppState();
    std::string text = fw::SafeFile::read(saveFile());
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(EncDec::Decrypt(text, "VelmoraQuistSalt"), "LevelComplete_0_1\t4\nplayer\tJos\xC3\xA9\n");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(GameServicesTrainTest, AFileOfAnEarlierInstallationOpens) {
    // Written by another implementation of the format (Python's hashlib and the openssl tool).
    write(saveFile(),
          fw::SafeFile::read(fs::path(FERROWICK_TEST_DIR) / "fixtures" / "earlier_installation.fws"));
    GameServicesTrain::loadAppState();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(PlayerPrefsCustom::dump(),
              "LevelComplete_0_1\t4\nNumberSkipsLeft\t2\nintentsLeftLastTime_level_industrial_01\t2024-03-05 "
              "9:07:41\nplayer\tJos\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x82\n");
    EXPECT_EQ(PlayerPrefsCustom::GetInt("NumberSkipsLeft"), 2);
}

TEST_F(GameServicesTrainTest, ASaveInterruptedMidWriteLeavesTheOldFileReadable) {
    PlayerPrefsCustom::SetInt("LevelComplete_0_1", 4);
    GameServicesTrain::saveAppState();
    std::string before = fw::SafeFile::read(saveFile());

    // The child saves a much larger table under a file size limit, as a disk that fills up would.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{before.size() + 100, before.size() + 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        for (int i = 0; i < 500; ++i) PlayerPrefsCustom::SetString("key" + std::to_string(i), "value");
        log.clear();
        GameServicesTrain::saveAppState();
        ::_exit(logged(fw::LogLevel::Error, "could not write") ? 3 : 4);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);  // the failure was logged as an error

    EXPECT_EQ(fw::SafeFile::read(saveFile()), before);
    PlayerPrefsCustom::reset();
    GameServicesTrain::loadAppState();
    EXPECT_EQ(PlayerPrefsCustom::dump(), "LevelComplete_0_1\t4\n");
}

TEST_F(GameServicesTrainTest, AFileThatDoesNotDecodeIsKeptAsideAndTheTableKept) {
    const std::string otherPhrase = EncDec::Encrypt("a\t1\n", "another pass phrase");
    for (const std::string& bytes : {std::string("not a save file"), otherPhrase}) {
        SCOPED_TRACE(bytes);
        fs::remove(saveFile().string() + ".damaged");
        log.clear();
        PlayerPrefsCustom::parse("kept\t1\n");
        write(saveFile(), bytes);
        GameServicesTrain::loadAppState();
        EXPECT_TRUE(logged(fw::LogLevel::Error, saveFile().string() + " does not decode"));
        EXPECT_TRUE(logged(fw::LogLevel::Error, saveFile().string() + ".damaged"));
        EXPECT_EQ(PlayerPrefsCustom::dump(), "kept\t1\n");

        GameServicesTrain::saveAppState();
        EXPECT_EQ(fw::SafeFile::read(saveFile().string() + ".damaged"), bytes);
        EXPECT_EQ(EncDec::Decrypt(fw::SafeFile::read(saveFile()), "VelmoraQuistSalt"), "kept\t1\n");
    }
}

TEST_F(GameServicesTrainTest, ReadAndWriteErrorsAreLoggedAndLoseNothing) {
    fs::create_directories(saveFile());  // a folder where the file should be
    PlayerPrefsCustom::parse("kept\t1\n");
    GameServicesTrain::loadAppState();
    EXPECT_TRUE(logged(fw::LogLevel::Error, "could not read " + saveFile().string()));
    GameServicesTrain::saveAppState();
    EXPECT_TRUE(logged(fw::LogLevel::Error, "could not replace " + saveFile().string()));
    EXPECT_TRUE(fs::is_directory(saveFile()));
    EXPECT_EQ(PlayerPrefsCustom::dump(), "kept\t1\n");
}

TEST_F(GameServicesTrainTest, NoFileIsWrittenWithoutThePassPhraseSetting) {
    GameServicesTrain::PREFS_NAME.clear();
    GameServicesTrain::saveAppState();
    EXPECT_FALSE(fs::exists(saveFile()));
    EXPECT_TRUE(logged(fw::LogLevel::Error, "save pass phrase setting is not loaded"));
    ProgressSettings::apply(settings);
}

TEST_F(GameServicesTrainTest, TheLoadedImageIsANewBlankPictureOf128By128) {
    const std::shared_ptr<fw::Texture> first = GameServicesTrain::getLoadedImageGame("http://banner/a.png");
    const std::shared_ptr<fw::Texture> second = GameServicesTrain::getLoadedImageGame("http://banner/a.png");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second) << "a new picture each time";
    EXPECT_EQ(first->width(), 128);
    EXPECT_EQ(first->height(), 128);
    ASSERT_EQ(first->pixels().size(), 128u * 128u * 4u);
    EXPECT_TRUE(std::all_of(first->pixels().begin(), first->pixels().end(), [](uint8_t b) { return b == 0; }))
        << "blank: every pixel transparent";
}

}  // namespace
