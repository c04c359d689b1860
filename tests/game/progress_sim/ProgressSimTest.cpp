// The progress demo scene run by the program itself: an achievement is granted once per
// installation, that is once per data folder, however often the game runs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Json.hpp"

namespace {

// A status of -1 means that the program was not started or did not end by a normal exit. The
// report is filled only when the status is 0, so check the status first.
struct SimRun {
    int status = -1;
    fw::Json report;
};

// Runs the built program as a process of its own and reads its standard output as the JSON report.
// Two seconds are enough for the demo, which acts after one. The folder is in single quotes
// because popen hands the command to a shell, which would split a path at its spaces.
SimRun sim(const std::filesystem::path& dataDir) {
    const std::string command = std::string(FERROWICK_BINARY) +
                                " sim progress_demo --seconds 2 --data-dir '" + dataDir.string() +
                                "' 2>/dev/null";
    SimRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string out;
    std::array<char, 4096> buffer;
    // Reads until the program closes its end. Closing the pipe earlier could cut the program off
    // while it is still writing.
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code: on Linux an exit with 3 arrives as 768, which
    // WEXITSTATUS turns back into 3. A program ended by a signal has no exit code and gets -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (run.status == 0) run.report = fw::Json::parse(out, "report");
    return run;
}

// Without a field the items themselves are strings, as in the achievements list; with one, each
// item is an object and that member is taken, as for the log.
std::vector<std::string> texts(const fw::Json& list, const char* field = nullptr) {
    std::vector<std::string> found;
    for (const fw::Json& item : list.asArray())
        found.push_back(field ? item.at(field).asString() : item.asString());
    return found;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(ProgressSim, AnAchievementIsGrantedOncePerDataFolder) {
    const std::filesystem::path dataDir =
        std::filesystem::path(::testing::TempDir()) / ("progress-sim-" + std::to_string(getpid()));
    // A process id can come round again, so a folder left by an earlier run would make the first
    // run look like a second.
    std::filesystem::remove_all(dataDir);

    const SimRun first = sim(dataDir);
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(texts(first.report.at("achievements")), std::vector<std::string>{"win_all"});
    const std::vector<std::string> firstLog = texts(first.report.at("log"), "text");
    EXPECT_TRUE(contains(firstLog, "cl=1"));
    EXPECT_TRUE(contains(firstLog, "achievement win_all granted"));
    EXPECT_TRUE(std::filesystem::exists(dataDir / "Korvane Games" / "Ferrowick" / "data.fws"));

    // A new process shares no memory with the first, so what it knows of that run comes from the
    // data folder. Its achievements list names only what it granted itself, hence empty.
    const SimRun second = sim(dataDir);
    ASSERT_EQ(second.status, 0);
    EXPECT_TRUE(second.report.at("achievements").asArray().empty());
    const std::vector<std::string> secondLog = texts(second.report.at("log"), "text");
    EXPECT_TRUE(contains(secondLog, "cl=2")) << "the preference store kept the first run's count";
    EXPECT_TRUE(contains(secondLog, "progress: entries read from the save file: 1; level 0_1 stands at 4"));
    EXPECT_TRUE(contains(secondLog, "achievement win_all was granted before"));

    // A folder inside the first one still counts as an installation of its own, and it is removed
    // together with its parent below.
    const SimRun elsewhere = sim(dataDir / "another-installation");
    ASSERT_EQ(elsewhere.status, 0);
    EXPECT_EQ(texts(elsewhere.report.at("achievements")), std::vector<std::string>{"win_all"});

    std::filesystem::remove_all(dataDir);
}

TEST(ProgressSim, ADamagedPreferenceStoreGetsTheProgressOfTheSaveFileBack) {
    const std::filesystem::path dataDir =
        std::filesystem::path(::testing::TempDir()) / ("progress-sim-damaged-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
    // This run leaves both the preference store and the save file behind; only the store is then
    // spoiled.
    ASSERT_EQ(sim(dataDir).status, 0);
    {
        // Opening with "wb" cuts the file to nothing first, so no part of the database remains. It
        // is closed before the next run opens it.
        FILE* f = fopen((dataDir / "preferences.sqlite").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fputs("this is no database", f);
        fclose(f);
    }

    const SimRun second = sim(dataDir);
    ASSERT_EQ(second.status, 0);
    const std::vector<std::string> log = texts(second.report.at("log"), "text");
    // The one entry restored is the level's. The run count was never in the save file, so it
    // starts again at 1.
    EXPECT_TRUE(contains(log, "preference store " + (dataDir / "preferences.sqlite").string() +
                                  ": entries restored from the save file: 1"));
    // The level's progress reads from the engine's store: it is back.
    EXPECT_TRUE(contains(log, "progress: entries read from the save file: 1; level 0_1 stands at 4"));
    EXPECT_TRUE(contains(log, "cl=1")) << "a key of the engine's store alone is not in the file";
    std::filesystem::remove_all(dataDir);
}

}  // namespace
