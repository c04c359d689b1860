// Files a player or a designer hands the program that it must refuse with one line instead of
// filling the memory or reading outside the assets: devices without end, huge files, folders,
// templates that multiply, scene names that climb out.

#include "RunFerrowick.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

int lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class OutsideInput : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("ferrowick-outside-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string data() const { return " --data-dir '" + (root / "data").string() + "'"; }
    fs::path root;
};

TEST_F(OutsideInput, EveryFileReadHasACapAndALineSayingSo) {
    // A file of a gigabyte that takes no room: its size is seen before anything is read.
    const fs::path huge = root / "huge";
    { std::ofstream(huge).put('1'); }
    fs::resize_file(huge, std::uintmax_t(1) << 30);
    struct Case {
        std::string args;
        int status;
        const char* says;
    } cases[] = {
        {"sim demo --settings /dev/zero", 2, "is longer than 1048576 bytes"},
        {"sim demo --script /dev/zero", 2, "longer than 8388608 bytes"},
        {"sim demo --script '" + huge.string() + "'", 2, "longer than 8388608 bytes"},
        {"savefile decode /dev/zero", 1, "longer than 4194304 bytes"},
        {"savefile decode '" + huge.string() + "'", 1, "longer than 4194304 bytes"},
        {"sim demo --script '" + root.string() + "'", 2, "cannot read the script: it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome run = ferrowick(c.args + data());
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(lines(run.err), 1) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(OutsideInput, TemplatesWithinTemplatesCannotMakeMillionsOfObjects) {
    // Eight small templates of ten copies of the next: 10^8 objects were they built.
    const fs::path assets = root / "assets";
    fs::copy_file(fs::path(FERROWICK_ASSET_DIR) / "settings.json",
                  (fs::create_directories(assets), assets / "settings.json"));
    write(assets / "build.json", R"({"scenes": ["fan", "small"]})");
    write(assets / "scenes" / "fan.scene", R"({"objects": [{"prefab": "t1"}]})");
    write(assets / "scenes" / "small.scene", R"({"objects": [{"prefab": "t6"}]})");
    for (int k = 1; k <= 8; ++k) {
        std::string children;
        for (int i = 0; i < 10 && k < 8; ++i)
            children += std::string(i ? ", " : "") + "{\"prefab\": \"t" + std::to_string(k + 1) + "\"}";
        write(assets / "prefabs" / ("t" + std::to_string(k) + ".prefab"),
              "{\"name\": \"t" + std::to_string(k) + "\", \"children\": [" + children + "]}");
    }
    const Outcome fan = ferrowick("sim fan --seconds 0.1 --assets '" + assets.string() + "'" + data());
    EXPECT_EQ(fan.status, 2);
    EXPECT_NE(fan.err.find("more than 200000 objects in one scene or template"), std::string::npos)
        << fan.err;
    // Three levels of it, 111 objects, are a scene like any other.
    const Outcome small = ferrowick("sim small --seconds 0.1 --assets '" + assets.string() + "'" + data());
    EXPECT_EQ(small.status, 0) << small.err;
}

TEST_F(OutsideInput, SceneNamesInTheBuildListAreFileNamesInTheScenesFolder) {
    const fs::path assets = root / "assets";
    write(root / "outside.scene", R"({"objects": []})");
    for (const std::string name : {"../outside", "/etc/passwd", "a/b", "..", ".", ""}) {
        SCOPED_TRACE(name);
        write(assets / "build.json", "{\"scenes\": [\"" + name + "\"]}");
        const Outcome run = ferrowick("scenes --assets '" + assets.string() + "'");
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("is no plain name"), std::string::npos) << run.err;
        EXPECT_EQ(lines(run.err), 1) << run.err;
    }
}

TEST_F(OutsideInput, OutputThatCannotBeWrittenIsAFailureWithOneLine) {
    const std::string bin = "'" + std::string(FERROWICK_BINARY) + "'";
    const std::string err = (root / "err").string();
    struct Case {
        std::string command;
        const char* says;
    } cases[] = {
        {bin + " sim demo --seconds 1 >/dev/full", "could not write the output: No space left on device"},
        {bin + " scenes >/dev/full", "could not write the output"},
        {bin + " sim track_loop --seconds 3 --trace /dev/full >/dev/null",
         "could not write the trace /dev/full"},
        // A file size limit: the write fails and is said, the program is not killed by the signal.
        {"ulimit -f 8; " + bin + " sim track_loop --seconds 10 --data-dir '" + (root / "d").string() +
             "' --trace '" + (root / "trace.jsonl").string() + "' >/dev/null",
         "could not write the trace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string shell = "bash -c \"" + c.command + "\" 2>'" + err + "'";
        const int status = std::system(shell.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        std::string said = text.str();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        // The last line says it; a store that cannot grow either may have warned before it.
        EXPECT_EQ(said.substr(said.rfind('\n', said.size() - 2) + 1).find("ferrowick"), 0u) << said;
    }
}

}  // namespace
