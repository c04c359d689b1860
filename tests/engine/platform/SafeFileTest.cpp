/*
 * Runs atomic saving against a real file system, each test in an empty folder of its own that is
 * removed afterwards. The cases build on one path: content goes to a temporary name beside the
 * file and then takes the file's place, so a reader meets either the old content or the new.
 * Forked children supply what one process cannot: a write cut short by a resource limit, and two
 * savers competing for one file. The results are judged by reading back through the same class and
 * by looking at what is left in the folder.
 */
#include "engine/platform/SafeFile.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class SafeFileTest : public ::testing::Test {
protected:
    // Process id plus test name keeps tests that run in parallel out of each other's folders.
    // Process ids get reused, so leftovers under the same name are cleared first.
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("ferrowick-safefile-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(SafeFileTest, ReplacesTheWholeContent) {
    fs::path file = folder / "data.fws";
    fw::SafeFile::writeAtomically(file, std::string(5000, 'a'));
    // 5 bytes after 5000: writing over the old file without cutting it would leave 4995 letters
    // behind the new text.
    fw::SafeFile::writeAtomically(file, "short");
    EXPECT_EQ(fw::SafeFile::read(file), "short");
    EXPECT_FALSE(fs::exists(folder / "data.fws.tmp"));
}

TEST_F(SafeFileTest, AWriteThatFailsHalfwayLeavesThePreviousFile) {
    fs::path file = folder / "data.fws";
    fw::SafeFile::writeAtomically(file, "previous");
    // A child whose file size limit stops the write part of the way, as a full disk would.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must leave through _exit, or it would carry on as a second test runner and its
    // TearDown would delete the folder under the parent. Its status tells the outcome: 3 for the
    // expected write error, 4 for another runtime error, 0 for a save that went through.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The limit holds for the child alone. With SIGXFSZ ignored, a write beyond 1000 bytes
        // returns an error instead of killing the process.
        rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            fw::SafeFile::writeAtomically(file, std::string(100000, 'n'));
        } catch (const std::runtime_error& e) {
            std::string what = e.what();
            ::_exit(what.find("could not write") != std::string::npos ? 3 : 4);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // False if a signal ended the child, in which case there is no exit code to compare.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(fw::SafeFile::read(file), "previous");
    EXPECT_FALSE(fs::exists(folder / "data.fws.tmp"));
}

TEST_F(SafeFileTest, ErrorsNameTheFile) {
    fs::path file = folder / "missing" / "data.fws";
    try {
        fw::SafeFile::writeAtomically(file, "x");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // A substring match, so a temporary name may carry more after ".tmp".
        EXPECT_NE(std::string(e.what()).find((folder / "missing" / "data.fws.tmp").string()),
                  std::string::npos);
    }
    EXPECT_THROW(fw::SafeFile::read(file), std::runtime_error);
}

TEST_F(SafeFileTest, MovingAsideNeverOverwritesAnEarlierSideFile) {
    fs::path file = folder / "data.fws";
    for (std::string content : {"first", "second", "third"}) {
        fw::SafeFile::writeAtomically(file, content);
        fw::SafeFile::moveAside(file);
    }
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(fw::SafeFile::read(folder / "data.fws.damaged"), "first");
    EXPECT_EQ(fw::SafeFile::read(folder / "data.fws.damaged-2"), "second");
    EXPECT_EQ(fw::SafeFile::read(folder / "data.fws.damaged-3"), "third");
}

TEST_F(SafeFileTest, TwoProcessesSavingAtOnceEachPutAWholeFileInPlace) {
    fs::path file = folder / "data.fws";
    // Lengths and letters both differ, so a truncated or mixed file equals neither.
    const std::string mine(20000, 'a'), theirs(30000, 'b');
    // Saved before the fork, so the parent's first read finds a file even if no child has run yet.
    fw::SafeFile::writeAtomically(file, mine);
    // Two real processes, as two copies of the game would be, each saving over and over.
    pid_t children[2];
    for (int k = 0; k < 2; ++k) {
        children[k] = ::fork();
        ASSERT_GE(children[k], 0);
        if (children[k] == 0) {
            int failures = 0;
            for (int i = 0; i < 300; ++i) {
                try {
                    fw::SafeFile::writeAtomically(file, k == 0 ? mine : theirs);
                } catch (const std::exception&) {
                    ++failures;
                }
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
    }
    // Meanwhile every read sees one whole file, never an empty one or two joined.
    int bad = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string seen = fw::SafeFile::read(file);
        if (seen != mine && seen != theirs) ++bad;
    }
    // Both children must be done before the folder is listed, as a save under way may still have
    // its temporary file there.
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    EXPECT_EQ(bad, 0);
    const std::string last = fw::SafeFile::read(file);
    EXPECT_TRUE(last == mine || last == theirs);
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename(), "data.fws") << "left behind: " << entry.path();
}

TEST_F(SafeFileTest, ALinkPlantedAtATemporaryNameIsNeverWrittenThrough) {
    fs::path file = folder / "data.fws";
    fs::path target = folder / "victim";
    { std::ofstream(target) << "untouched"; }
    // At the name earlier versions always used, and at a name of the kind used now.
    fs::create_symlink(target, folder / "data.fws.tmp");
    fw::SafeFile::writeAtomically(file, "saved");
    EXPECT_EQ(fw::SafeFile::read(file), "saved");
    EXPECT_EQ(fw::SafeFile::read(target), "untouched");
    // Still a link: the save neither replaced it nor removed it.
    EXPECT_TRUE(fs::is_symlink(folder / "data.fws.tmp"));
    EXPECT_NE(fw::SafeFile::temporaryName(file), fw::SafeFile::temporaryName(file)) << "a new name each time";
}

TEST_F(SafeFileTest, AReadPastItsLimitIsTooLongAlsoWithoutASizeUpFront) {
    fs::path file = folder / "big";
    { std::ofstream(file) << std::string(100, 'x'); }
    EXPECT_EQ(fw::SafeFile::read(file, 100).size(), 100u);
    // The limit is inclusive: 100 bytes pass at 100 and fail at 99.
    EXPECT_THROW(fw::SafeFile::read(file, 99), fw::SafeFile::TooLong);
    // This device reports no length and never ends, so the bytes must be counted as they arrive.
    EXPECT_THROW(fw::SafeFile::read("/dev/zero", 1000), fw::SafeFile::TooLong);
}

}  // namespace
