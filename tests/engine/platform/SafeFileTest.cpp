/*
 * Replaces, reads and sets aside small files in a folder made for each test, then looks at what is
 * left on the disk. Success and failure are held to the same rule: the target has either its old
 * content or its new content in full, and no ".tmp" file stays behind. The failing write runs in a
 * forked child, because the file size limit that provokes it would otherwise apply to the whole
 * test process.
 */
#include "engine/platform/SafeFile.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class SafeFileTest : public ::testing::Test {
protected:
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
    // 5 bytes over 5000: a write into the old file that did not shorten it would leave a tail of
    // 'a'.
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
    // The child leaves through _exit on the paths below, so it never returns into the test runner
    // or removes the folder that the parent still checks. SIGXFSZ is ignored because by default it
    // would kill the child; ignored, it lets the write fail with an error.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // 1000 of the 100000 bytes fit, so the failure comes after some data may already have been
        // written.
        rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            fw::SafeFile::writeAtomically(file, std::string(100000, 'n'));
        } catch (const std::runtime_error& e) {
            // The exit status carries the result to the parent: 3 for the expected message, 4 for
            // another runtime error, 0 if nothing was thrown.
            std::string what = e.what();
            ::_exit(what.find("could not write") != std::string::npos ? 3 : 4);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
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
        // The parent folder does not exist, so the temporary file is the one that cannot be made,
        // and the error names that path.
        EXPECT_NE(std::string(e.what()).find((folder / "missing" / "data.fws.tmp").string()),
                  std::string::npos);
    }
    EXPECT_THROW(fw::SafeFile::read(file), std::runtime_error);
}

TEST_F(SafeFileTest, MovingAsideNeverOverwritesAnEarlierSideFile) {
    fs::path file = folder / "data.fws";
    // The oldest side file keeps the plain name and later ones are numbered from 2, so damage that
    // happens again does not destroy the first evidence.
    for (std::string content : {"first", "second", "third"}) {
        fw::SafeFile::writeAtomically(file, content);
        fw::SafeFile::moveAside(file);
    }
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(fw::SafeFile::read(folder / "data.fws.damaged"), "first");
    EXPECT_EQ(fw::SafeFile::read(folder / "data.fws.damaged-2"), "second");
    EXPECT_EQ(fw::SafeFile::read(folder / "data.fws.damaged-3"), "third");
}

}  // namespace
