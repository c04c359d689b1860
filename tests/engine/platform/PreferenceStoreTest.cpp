/*
 * Tests a preference store kept in an SQLite file: what it answers, what reaches the disk and
 * when, and what it does if the file is damaged, locked, unreachable or opened for reading only.
 * Most tests write through one store and look through a second one on the same file, since only
 * that shows what was really stored. Child processes stand in for a killed program and for another
 * program holding the lock, with pipes to keep parent and child in step.
 */
#include "engine/platform/PreferenceStore.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Log.hpp"
#include "engine/platform/SafeFile.hpp"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own, named after the process and the test so that
// parallel runs do not meet. The log belongs to the fixture and so outlives the stores that a test
// body creates with it.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() / ("ferrowick-prefs-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that was cut short may have had the same process number and left its
        // files here.
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "preferences.sqlite";
        log.setEcho(false);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The level must match exactly, while the text need only contain the part: a warning does not
    // count where an error is expected.
    bool logged(fw::LogLevel level, const std::string& part) const {
        for (const auto& line : log.lines()) {
            if (line.level == level && line.text.find(part) != std::string::npos) return true;
        }
        return false;
    }

    fs::path folder, file;
    fw::Log log;
};

TEST_F(PreferenceStoreTest, AGetterOfAnotherKindAnswersItsDefault) {
    fw::PreferenceStore store(file, log);
    store.setInt("i", 7);
    store.setFloat("f", 2.5f);
    store.setString("s", "text");
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // The defaults -1, -1.0 and "none" differ from everything stored, so an answer shows whether
    // it came from the store or from the default.
    for (const Case& c : {Case{"i", 7, -1.0f, "none"}, Case{"f", -1, 2.5f, "none"},
                          Case{"s", -1, -1.0f, "text"}, Case{"missing", -1, -1.0f, "none"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.getInt(c.key, -1), c.asInt);
        EXPECT_EQ(store.getFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(store.getString(c.key, "none"), c.asString);
    }
    // A key holds one value: setting another kind replaces it.
    store.setString("i", "now text");
    EXPECT_EQ(store.getInt("i", -1), -1);
    EXPECT_EQ(store.getString("i"), "now text");
}

TEST_F(PreferenceStoreTest, ValuesAndDeletionsSurviveReopening) {
    {
        fw::PreferenceStore store(file, log);
        // Flushed as 4, then set to 3 below, so the reopened store must find the later value in
        // place of one already written.
        store.setInt("LevelComplete_0_1", 4);
        store.setFloat("soundVolume", 0.1f);
        store.setString("LANGUAGE", "pt-br");
        // The count of 8 keeps the zero byte and what follows it; without it the string would be
        // just "a".
        store.setString("map", std::string("a\0b\tc\n\xC3\xA9", 8));
        store.setInt("gone", 1);
        store.flush();
        // Deleted after the flush, so the deletion itself has to reach the file; otherwise the key
        // would come back on reopening.
        store.deleteKey("gone");
        store.setInt("LevelComplete_0_1", 3);
        // No flush: destruction writes what is left.
    }
    {
        fw::PreferenceStore store(file, log);
        EXPECT_EQ(store.getInt("LevelComplete_0_1"), 3);
        EXPECT_EQ(store.getFloat("soundVolume"), 0.1f);
        EXPECT_EQ(store.getString("LANGUAGE"), "pt-br");
        EXPECT_EQ(store.getString("map"), std::string("a\0b\tc\n\xC3\xA9", 8));
        EXPECT_FALSE(store.hasKey("gone"));
        // The order matters: the wipe must not take along the key set after it.
        store.deleteAll();
        store.setInt("after", 1);
    }
    fw::PreferenceStore store(file, log);
    EXPECT_FALSE(store.hasKey("LevelComplete_0_1"));
    EXPECT_FALSE(store.hasKey("LANGUAGE"));
    EXPECT_EQ(store.getInt("after"), 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferenceStoreTest, FlushedValuesSurviveAKilledProcess) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        fw::Log childLog;
        childLog.setEcho(false);
        fw::PreferenceStore store(file, childLog);
        store.setInt("kept", 42);
        store.setString("text", "flushed");
        store.flush();
        store.setInt("lost", 1);  // never flushed
        char byte = 1;
        (void)!::write(ready[1], &byte, 1);
        // The child must stay alive with its store undestroyed, because destruction would write
        // "lost" as well. The loop is there because pause returns after a handled signal.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    // Waits until the child has flushed and set its last key. The parent has closed its own write
    // end, so a child that dies early gives a read of 0 and a failed test, not an endless wait.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Confirms that the signal ended the child, so no destructor ran in it. Having waited for it
    // also means that its hold on the file is gone before the store is opened here.
    ASSERT_TRUE(WIFSIGNALED(status));

    fw::PreferenceStore store(file, log);
    EXPECT_EQ(store.getInt("kept"), 42);
    EXPECT_EQ(store.getString("text"), "flushed");
    EXPECT_FALSE(store.hasKey("lost"));
}

TEST_F(PreferenceStoreTest, ADamagedFileIsMovedAsideWithItsBytesKept) {
    // Garbage where a database should be, and a real database whose pages were overwritten.
    std::string garbage = "this is no database, but it is the player's file\n";
    std::string damaged;
    {
        fs::path good = folder / "good.sqlite";
        {
            fw::PreferenceStore store(good, log);
            // 200 values of 100 bytes are at least 20000 bytes, enough to pass the size check
            // below and leave plenty to overwrite.
            for (int i = 0; i < 200; ++i) store.setString("key" + std::to_string(i), std::string(100, 'x'));
        }
        damaged = fw::SafeFile::read(good);
        ASSERT_GT(damaged.size(), 8192u);
        // The first 4096 bytes stay as they were, so the file still begins like a real database
        // and the damage lies further in. The length does not change.
        for (std::size_t i = 4096; i < damaged.size(); ++i) damaged[i] = static_cast<char>(i * 7);
    }
    for (const std::string& bytes : {garbage, damaged}) {
        // Clears what the previous round moved aside, so that the checks below see this round's
        // file.
        fs::remove_all(folder / "preferences.sqlite.damaged");
        fs::remove_all(file);
        log.clear();
        { std::ofstream(file, std::ios::binary) << bytes; }
        {
            fw::PreferenceStore store(file, log);
            EXPECT_FALSE(store.hasKey("key1"));
            EXPECT_TRUE(store.startedAfterDamage());
            store.setInt("fresh", 1);
        }
        EXPECT_TRUE(logged(fw::LogLevel::Error, "preference store " + file.string() + " is damaged"));
        EXPECT_TRUE(logged(fw::LogLevel::Error, "moved it to " + file.string() + ".damaged"));
        ASSERT_TRUE(fs::exists(file.string() + ".damaged"));
        EXPECT_EQ(fw::SafeFile::read(file.string() + ".damaged"), bytes);
        // Opened after the first store is gone and has written "fresh". The damage flag tells of
        // this opening only, so it is false again although the damaged copy still lies beside the
        // file.
        fw::PreferenceStore reopened(file, log);
        EXPECT_EQ(reopened.getInt("fresh"), 1);
        EXPECT_FALSE(reopened.startedAfterDamage());
    }
}

TEST_F(PreferenceStoreTest, AStoreThatCannotBeOpenedKeepsValuesInMemory) {
    fs::create_directories(file);  // a folder where the file should be
    fw::PreferenceStore store(file, log);
    store.setInt("a", 3);
    // Must neither throw nor drop the value, though there is no file to write to.
    store.flush();
    EXPECT_EQ(store.getInt("a"), 3);
    EXPECT_TRUE(logged(fw::LogLevel::Warning, "kept in memory only"));
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_FALSE(store.startedAfterDamage()) << "unreachable, not damaged: nothing was lost";
}

// Another program holding the store's file locked, as the sqlite3 tool in a transaction would: a
// child process in an exclusive transaction until it is told to let go.
class Locker {
public:
    // Returns only after the child has reported on its lock, so a test can count on the file being
    // locked from the next line on. The child opens its connection after the fork, as SQLite
    // connections must not be carried across one.
    explicit Locker(const fs::path& file) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(release_), 0);
        child_ = ::fork();
        if (child_ == 0) {
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            const int rc = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
            char byte = rc == SQLITE_OK ? 1 : 0;
            (void)!::write(ready[1], &byte, 1);
            (void)!::read(release_[0], &byte, 1);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            ::_exit(0);
        }
        char byte = 0;
        EXPECT_EQ(::read(ready[0], &byte, 1), 1);
        EXPECT_EQ(byte, 1) << "the child did not get its lock";
        ::close(ready[0]);
        ::close(ready[1]);
    }
    // Waits for the child to exit, so the lock is gone when this returns. Clearing child_ makes a
    // second call do nothing, which lets the destructor call it after a test already has.
    void release() {
        if (child_ <= 0) return;
        char byte = 1;
        (void)!::write(release_[1], &byte, 1);
        int status = 0;
        ::waitpid(child_, &status, 0);
        child_ = 0;
    }
    ~Locker() { release(); }

private:
    pid_t child_ = 0;
    int release_[2] = {-1, -1};
};

// Uses the steady clock, which a change of the system time does not disturb.
double secondsOf(const std::function<void()>& work) {
    const auto began = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

TEST_F(PreferenceStoreTest, AStoreLockedAtTheStartIsStoredOnceItIsFreeAndNothingSetMeanwhileIsLost) {
    {
        fw::PreferenceStore store(file, log);
        store.setInt("earlier", 5);
        store.setInt("replaced", 1);
    }
    Locker other(file);
    fw::PreferenceStore store(file, log);  // waits its two seconds, then goes on without the file
    EXPECT_TRUE(logged(fw::LogLevel::Warning, "is in another program's hands"));
    store.setInt("replaced", 2);
    store.setInt("new", 3);
    // Half a second is well below the two seconds that opening may wait, so a flush that waited in
    // the same way would fail this.
    EXPECT_LT(secondsOf([&] { store.flush(); }), 0.5) << "a flush waited on the lock";
    other.release();
    store.flush();
    EXPECT_EQ(store.getInt("earlier"), 5) << "the file's values, read once it was free";
    EXPECT_EQ(store.getInt("replaced"), 2) << "what was set meanwhile stays on top";
    // The first store is still open, so these values must have been written by the flush and not
    // by its destructor.
    fw::PreferenceStore reopened(folder / "preferences.sqlite", log);
    EXPECT_EQ(reopened.getInt("earlier"), 5);
    EXPECT_EQ(reopened.getInt("replaced"), 2);
    EXPECT_EQ(reopened.getInt("new"), 3);
}

TEST_F(PreferenceStoreTest, AFlushDuringPlayNeverWaitsOnALockAndTriesAgainAtTheNext) {
    fw::PreferenceStore store(file, log);
    store.setInt("a", 1);
    store.flush();
    Locker other(file);
    store.setInt("b", 2);
    EXPECT_LT(secondsOf([&] { store.flush(); }), 0.5) << "the frame froze on the lock";
    EXPECT_TRUE(logged(fw::LogLevel::Error, "could not write preference store"));
    other.release();
    // "b" was kept after the failed write, and this flush stores it without its being set again.
    store.flush();
    fw::PreferenceStore same(file, log);
    EXPECT_EQ(same.getInt("b"), 2);
}

TEST_F(PreferenceStoreTest, AReadOnlyStoreReadsAndNeverWritesCreatesOrMoves) {
    {
        fw::PreferenceStore store(file, log);
        store.setString("map", "drawn");
    }
    // Taken after the writing store is closed, so its last write cannot shift the time compared
    // below.
    const auto before = fs::last_write_time(file);
    {
        fw::PreferenceStore store(file, log, fw::PreferenceStore::Access::ReadOnly);
        EXPECT_EQ(store.getString("map"), "drawn");
        store.setString("map", "changed");
        EXPECT_EQ(store.getString("map"), "changed") << "kept in memory";
        store.flush();
    }
    // An ordinary store this time, to read what is truly in the file. It changes nothing either,
    // so the time compared next still has to match.
    EXPECT_EQ(fw::PreferenceStore(file, log).getString("map"), "drawn");
    EXPECT_EQ(fs::last_write_time(file), before);
    const fs::path missing = folder / "none" / "preferences.sqlite";
    { fw::PreferenceStore store(missing, log, fw::PreferenceStore::Access::ReadOnly); }
    // Not even the folder that would hold the file may be created.
    EXPECT_FALSE(fs::exists(missing.parent_path()));
}

}  // namespace
