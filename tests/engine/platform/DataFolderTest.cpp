/*
 * Checks which folder DataFolder::locate returns for an override, for no override and for an
 * override that cannot be a folder, and that the folder exists afterwards. The tests share a
 * fixture that gives each one a scratch root, absent at the start and removed at the end.
 */
#include "engine/platform/DataFolder.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.hpp"

namespace {

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        root = fs::temp_directory_path() / ("ferrowick-datafolder-" + std::to_string(::getpid()));
        fs::remove_all(root);
        log.setEcho(false);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
    fw::Log log;
};

TEST_F(DataFolderTest, AnOverrideIsUsedAndCreated) {
    // Neither level exists yet, nor does the root, so locate has to create the whole chain.
    fs::path wanted = root / "a" / "b";
    EXPECT_EQ(fw::DataFolder::locate("Korvane Games", "Ferrowick", wanted, log), wanted);
    EXPECT_TRUE(fs::is_directory(wanted));
    EXPECT_EQ(fw::DataFolder::preferencesFile(wanted), wanted / "preferences.sqlite");
}

TEST_F(DataFolderTest, WithoutAnOverrideTheFolderIsSdlsPerUserFolder) {
    const char* old = ::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer getenv returned.
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", root.c_str(), 1);
    fs::path folder = fw::DataFolder::locate("Korvane Games", "Ferrowick", "", log);
    // A variable that was unset is unset again, not left as an empty string.
    if (old) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(folder, root / "Korvane Games" / "Ferrowick");
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(DataFolderTest, AnOverrideThatCannotBeAFolderIsAnError) {
    fs::create_directories(root);
    {
        std::FILE* f = std::fopen((root / "file").c_str(), "w");
        std::fclose(f);
    }
    // First a path that runs through a regular file, then the file itself.
    EXPECT_THROW(fw::DataFolder::locate("Korvane Games", "Ferrowick", root / "file" / "sub", log),
                 std::runtime_error);
    EXPECT_THROW(fw::DataFolder::locate("Korvane Games", "Ferrowick", root / "file", log),
                 std::runtime_error);
}

}  // namespace
