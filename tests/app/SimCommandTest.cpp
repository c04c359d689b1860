// `ferrowick sim` as a player of the tools would use it: the program itself, run as a process.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/PreferenceStore.hpp"

namespace {

// Runs the built program through the shell and checks what a script calling it would see: exit
// status, standard output and standard error. Each test builds an argument string, ferrowick()
// runs it and fills an Outcome, and error text is handed over only when the caller passes a string
// for it. The sim tests parse standard output as one JSON report and check its fields, while the
// savefile tests feed dumps in by shell redirection and pass the encoded file on to a decoder.
// Because every call is a new process, whatever carries over between two runs does so through
// files, which is how the stored language is tested.
struct Outcome {
    // Stays -1 when the pipe could not be opened or the command did not exit normally, so it can
    // match none of the statuses the tests expect.
    int status = -1;
    std::string out;
};

// Runs the program with `args` (already quoted for the shell); standard error goes to `err`.
Outcome ferrowick(const std::string& args, std::string* err = nullptr) {
    // Test cases run as parallel processes: each needs files of its own.
    static int calls = 0;
    // The process id separates parallel test processes, and the counter separates the calls within
    // one of them.
    const std::string errFile =
        ::testing::TempDir() + "ferrowick-stderr-" + std::to_string(getpid()) + "-" + std::to_string(++calls);
    // The error redirection comes after the arguments, so these may end in a redirection of their
    // own, as in "savefile encode ... < dump.txt".
    const std::string command = std::string(FERROWICK_BINARY) + " " + args + " 2>" + errFile;
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    // Output is read to its end before pclose, since a program that fills the pipe would wait for
    // a reader and never exit. Appending by length keeps zero bytes in the text.
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // pclose returns an encoded wait status, not the exit status itself: on Linux an exit with 2
    // comes back as 512, and WEXITSTATUS turns it into 2 again.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The text is appended, so a caller has to pass an empty string for each run, or it would
    // match messages of an earlier one. The file is complete by now because pclose has waited for
    // the program.
    if (err) {
        FILE* f = fopen(errFile.c_str(), "r");
        if (f) {
            for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), f)) > 0;)
                err->append(buffer.data(), n);
            fclose(f);
        }
    }
    // The file is made on every call, whether or not the caller asked for the error text, so it is
    // removed on every call too.
    std::remove(errFile.c_str());
    return run;
}

// The trailing slash lets the tests append a bare file name. The path goes into shell commands
// without quotes, so it must hold no spaces.
const std::string kFixtures = std::string(FERROWICK_TEST_DIR) + "/fixtures/";

TEST(SimCommand, SameSceneScriptAndSeedGiveTheSameReport) {
    const std::string args = "sim demo --seconds 6 --seed 7 --script " + kFixtures + "taps.script";
    const Outcome first = ferrowick(args);
    const Outcome second = ferrowick(args);
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(second.status, 0);
    // The whole text is compared, so nothing that differs between two runs, such as the time of
    // day or a temporary path, may enter the report.
    EXPECT_EQ(first.out, second.out);

    const fw::Json report = fw::Json::parse(first.out, "report");
    EXPECT_EQ(report.at("scene").asString(), "demo_b") << "the demo moves on to its second scene after 4 s";
    EXPECT_EQ(report.at("build_index").asInt(), 41)
        << "after the game's own scenes, world 0's levels, the three demo levels and the demo";
    EXPECT_EQ(report.at("seed").asInt(), 7);
    EXPECT_EQ(report.at("frames").asInt(), 360) << "6 s at the default 60 frames a second";
    EXPECT_NEAR(report.at("real_time").asNumber(), 6.0, 1e-9);
    EXPECT_NEAR(report.at("game_time").asNumber(), 6.0, 1e-9);
    // The list holds only loads made during the run: the scene named on the command line is not in
    // it, so the single entry is the demo's own move to demo_b.
    ASSERT_EQ(report.at("scene_loads").asArray().size(), 1u);
    EXPECT_EQ(report.at("scene_loads").asArray()[0].asString(), "demo_b");

    int taps = 0;
    for (const fw::Json& line : report.at("log").asArray()) {
        EXPECT_TRUE(line.find("time") && line.find("level") && line.find("text"));
        // Searching backwards from position 0 can match only at the start of the text, which makes
        // this a test for a prefix; the tap count that follows the word is left open.
        if (line.at("text").asString().rfind("beacon 'north' tapped", 0) == 0) ++taps;
    }
    EXPECT_EQ(taps, 2) << "a hold and a press elsewhere are not taps on the beacon";
}

TEST(SimCommand, ActionsAtTheSameMomentAllReachTheGameInFileOrder) {
    const Outcome run = ferrowick("sim demo --seconds 2 --script " + kFixtures + "together.script");
    ASSERT_EQ(run.status, 0);
    const fw::Json report = fw::Json::parse(run.out, "report");
    std::vector<std::string> taps;
    std::vector<double> times;
    for (const fw::Json& line : report.at("log").asArray()) {
        const std::string text = line.at("text").asString();
        // The log also carries other lines, so only those reporting a tap are kept, with text and
        // time at the same index in both lists.
        if (text.find("' tapped (") == std::string::npos) continue;
        taps.push_back(text);
        times.push_back(line.at("time").asNumber());
    }
    // Each beacon counts its own taps: the south one reaches 2 while the north one stays at 1. The
    // order of the lines is the order in the script.
    EXPECT_EQ(taps, (std::vector<std::string>{"beacon 'north' tapped (1)", "beacon 'south' tapped (1)",
                                              "beacon 'south' tapped (2)"}));
    // One action a frame: the key takes the frame between the second and the third tap.
    ASSERT_EQ(times.size(), 3u);
    // Strictly increasing times show that no two taps shared a frame, even though the script gives
    // them the same moment.
    EXPECT_LT(times[0], times[1]);
    EXPECT_LT(times[1], times[2]);
    EXPECT_LT(times[2] - 1.0, 0.2) << "delivered within a few frames of their time";
}

TEST(SimCommand, BadInputExitsWithTwoAndOneLine) {
    // The message is only a part of the expected error text, so paths before it do not matter. The
    // option --system-language appears twice because sim knows it and refuses the value, while a
    // start without a command refuses the option itself.
    struct Case {
        std::string args;
        std::string message;
    } cases[] = {
        {"sim nowhere", "no scene 'nowhere' in the build list"},
        {"sim demo --script " + kFixtures + "bad.script", "bad.script:3: unknown action 'jump'"},
        {"sim demo --script " + kFixtures + "missing.script", "missing.script: cannot read the script"},
        {"sim demo --seconds soon", "--seconds expects a number, not 'soon'"},
        {"sim demo --screen 800", "--screen expects WxH"},
        {"sim demo --frobnicate", "unknown option '--frobnicate'"},
        {"sim demo --system-language Klingon", "--system-language expects a language name"},
        {"--system-language Spanish", "unknown option '--system-language' for this command"},
        {"sim", "sim needs a scene name"},
        {"sim demo --settings " + kFixtures + "missing.json", "missing.json"},
    };
    for (const Case& c : cases) {
        std::string err;
        const Outcome run = ferrowick(c.args, &err);
        // Status 2 stands for a command line or input file that cannot be used; a save file that
        // does not decode gives 1, as the savefile tests below check.
        EXPECT_EQ(run.status, 2) << c.args;
        // A script that reads the report from standard output must find nothing there after a
        // refusal, not the beginning of a report.
        EXPECT_TRUE(run.out.empty()) << c.args;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.args << " said: " << err;
    }
}

TEST(SimCommand, ScenesListsTheBuildListInOrder) {
    const Outcome run = ferrowick("scenes");
    ASSERT_EQ(run.status, 0);
    // The game's way first (first scene, splash, menu), the demo scenes after it.
    EXPECT_EQ(run.out.rfind("start\nsplashscreen\nintro_level\n", 0), 0u) << run.out;
    // The newline at the front makes level_demo1 match only as a whole line, and the unbroken text
    // shows that no other scene stands between these five.
    EXPECT_NE(run.out.find("\nlevel_demo1\nlevel_demo2\nlevel_demo3\ndemo\ndemo_b\n"), std::string::npos)
        << run.out;
}

TEST(SavefileCommand, EncodeThenDecodeGivesTheDumpBack) {
    const std::string dir = ::testing::TempDir() + "savefile-cli-" + std::to_string(getpid());
    // The name ends in a two-byte UTF-8 letter, so the round trip covers text beyond ASCII as well
    // as numbers.
    const std::string dump = "LevelComplete_0_1\t3\nname\tJos\xc3\xa9\n";
    std::filesystem::create_directories(dir);  // where --out writes; the command makes no folder
    {
        FILE* f = fopen((dir + "-dump.txt").c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs(dump.c_str(), f);
        fclose(f);
    }
    const Outcome encode =
        ferrowick("savefile encode --data-dir " + dir + " --out " + dir + "/copy.fws < " + dir + "-dump.txt");
    ASSERT_EQ(encode.status, 0);
    const Outcome decode = ferrowick("savefile decode " + dir + "/copy.fws --data-dir " + dir);
    ASSERT_EQ(decode.status, 0);
    // Comparing the whole dump covers the order of the entries and the final line break, not just
    // the values.
    EXPECT_EQ(decode.out, dump);

    std::string err;
    const Outcome bad = ferrowick(
        "savefile decode " + std::string(FERROWICK_TEST_DIR) + "/fixtures/taps.script --data-dir " + dir,
        &err);
    // The script file exists and can be read, so this is a failure of its content and not of the
    // command line.
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(err.find("does not decode"), std::string::npos) << err;
}

TEST(SavefileCommand, WithAFileNamedTheDataFolderIsLeftAloneAndAnErrorIsOneLine) {
    const std::string dir = ::testing::TempDir() + "savefile-alone-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    {
        FILE* f = fopen((dir + "/dump.txt").c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs("a\t1\n", f);
        fclose(f);
    }
    const std::string made = dir + "/made.fws";
    // This one file plays two parts: it is the dump that encode reads, and it is given as a data
    // folder that cannot be one.
    const std::string plainFile = dir + "/dump.txt";  // no folder can be made there
    const std::string unborn = dir + "/never-made";   // nor should one be made here
    struct Case {
        std::string args;
        int status;
        std::string out, error;
    } cases[] = {
        {"savefile encode --out " + made + " --data-dir " + plainFile + " < " + plainFile, 0, "", ""},
        {"savefile decode " + made + " --data-dir " + plainFile, 0, "a\t1\n", ""},
        {"savefile decode " + made + " --data-dir " + unborn, 0, "a\t1\n", ""},
        {"savefile encode --out " + made + " --data-dir " + unborn + " < " + plainFile, 0, "", ""},
        // A data folder that cannot be written to is no reason for a warning when it is not used.
        {"savefile decode " + dir + "/missing.fws --data-dir /proc/1", 1, "",
         "ferrowick savefile: could not open " + dir + "/missing.fws: No such file or directory\n"},
        {"savefile decode " + dir + "/missing.fws --data-dir " + plainFile, 1, "",
         "ferrowick savefile: could not open " + dir + "/missing.fws: No such file or directory\n"},
    };
    // The order of the cases matters: the first one writes made.fws, which the next two decode.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        std::string err;
        const Outcome run = ferrowick(c.args, &err);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        // The error text is compared whole, so a stray warning about the unusable data folder
        // fails the case even when the status is right.
        EXPECT_EQ(err, c.error);
        EXPECT_FALSE(std::filesystem::exists(unborn));
    }
    std::filesystem::remove_all(dir);
}

TEST(SavefileCommand, TheOpensslToolDecryptsWhatTheProgramEncodes) {
    // scripts/setup installs the tool: a machine without it is set up wrongly, not a reason to skip.
    ASSERT_TRUE(std::filesystem::exists("/usr/bin/openssl")) << "no openssl tool: run scripts/setup";
    const std::string dir = ::testing::TempDir() + "savefile-openssl-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    {
        FILE* f = fopen((dir + "/dump.txt").c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs("LevelComplete_0_1\t3\n", f);
        fclose(f);
    }
    ASSERT_EQ(
        ferrowick("savefile encode --data-dir " + dir + " --out " + dir + "/made.fws < " + dir + "/dump.txt")
            .status,
        0);
    // The key and vector the shipped settings derive, computed apart from the game's code.
    const std::string command =
        "/usr/bin/openssl enc -d -aes-256-cbc -a -A"
        " -K 3466dc2527d553ec0d9f81bbe7def18387217a9326291f9af2b5d4f98ea3eb17"
        " -iv 0d9f81bbe7def183ccfbff32e57f95bc -in " +
        dir + "/made.fws -out " + dir + "/clear.bin";
    // The options -a -A read the file as base64 on a single line before decrypting. The tool ends
    // with an error when the padding does not come out right, which a wrong key nearly always
    // causes.
    ASSERT_EQ(std::system(command.c_str()), 0);
    FILE* f = fopen((dir + "/clear.bin").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string clear;
    // The character is held as an int because EOF lies outside the range of byte values; in a
    // char, a byte of 0xff could be taken for the end of the file.
    for (int c; (c = fgetc(f)) != EOF;) clear.push_back(static_cast<char>(c));
    fclose(f);
    std::string expected;
    // Each ASCII character becomes its own byte and a zero byte, so 'L' gives 4c 00 and the 20
    // characters give 40 bytes, with no byte order mark in front. The braces matter: with
    // parentheses, std::string(c, '\0') would mean c zero bytes.
    for (char c : std::string("LevelComplete_0_1\t3\n")) expected += std::string{c, '\0'};  // UTF-16LE
    EXPECT_EQ(clear, expected);
    std::filesystem::remove_all(dir);
}

TEST(SimCommand, TheSimRunsOnAScratchDataFolderUnlessToldOtherwise) {
    const std::string dataDir = ::testing::TempDir() + "sim-data-" + std::to_string(getpid());
    const Outcome run = ferrowick("sim demo --seconds 0.5 --data-dir " + dataDir);
    ASSERT_EQ(run.status, 0);
    // The test never makes the folder, so finding the store there shows that the program created
    // the folder it was given and used it.
    EXPECT_TRUE(std::filesystem::exists(dataDir + "/preferences.sqlite"));
}

TEST(SimCommand, TheReportListsTheCarsWithTheirFateAndPlace) {
    // Two cars round a road loop through a rail loop: the train wrecks one half a minute in.
    const Outcome early = ferrowick("sim road_crossing --seconds 10");
    // A report describes the state at the end of its run, so before and after the crash need two
    // separate runs.
    const Outcome late = ferrowick("sim road_crossing --seconds 40");
    ASSERT_EQ(early.status, 0);
    ASSERT_EQ(late.status, 0);
    const fw::Json before = fw::Json::parse(early.out, "report");
    const fw::Json after = fw::Json::parse(late.out, "report");
    // The loop below indexes both reports by position. A wrecked car therefore has to stay in the
    // list, and in its old place, to be counted.
    ASSERT_EQ(before.at("cars").asArray().size(), 2u);
    int wrecked = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        const fw::Json& car = before.at("cars").asArray()[i];
        EXPECT_EQ(car.at("path").asString(), "car_" + std::to_string(i + 1));
        EXPECT_EQ(car.at("descarrilado").asNumber(), 0);
        const auto& p = car.at("position").asArray();
        ASSERT_EQ(p.size(), 3u);
        EXPECT_NEAR(p[1].asNumber(), 4.2439224, 1e-5) << "on the road";
        // Somewhere on the road loop (x 12.5 to 42.5, z -17.5 to 42.5).
        EXPECT_GT(p[0].asNumber(), 12.5);
        EXPECT_LT(p[0].asNumber(), 42.5);
        EXPECT_GT(p[2].asNumber(), -17.5);
        EXPECT_LT(p[2].asNumber(), 42.5);
        // The comparison adds 1 for a wrecked car and 0 otherwise, so one or two wrecks pass the
        // check after the loop.
        wrecked += after.at("cars").asArray()[i].at("descarrilado").asNumber() == 1;
    }
    EXPECT_GE(wrecked, 1);
    bool blowCar = false;
    for (const fw::Json& key : after.at("achievements").asArray())
        blowCar = blowCar || key.asString() == "blow_car";
    EXPECT_TRUE(blowCar);
}

TEST(SimTrainsTest, TheReportNamesEveryTrainVehicleWithItsStateTheSameOnEveryRun) {
    // The dead end: the locomotive runs off, lands on the ground, and its wagon runs into the wreck.
    const Outcome run = ferrowick("sim track_deadend --seconds 8");
    ASSERT_EQ(run.status, 0);
    const fw::Json report = fw::Json::parse(run.out, "report");
    const std::vector<fw::Json>& trains = report.at("trains").asArray();
    // The list holds vehicles, not whole trains: the locomotive comes first and its wagon has an
    // entry of its own.
    ASSERT_EQ(trains.size(), 2u);
    const fw::Json& locomotive = trains[0];
    const fw::Json& wagon = trains[1];
    EXPECT_EQ(locomotive.at("path").asString(), "locomotive");
    EXPECT_EQ(locomotive.at("color").asInt(), 4);
    EXPECT_FALSE(locomotive.at("is_wagon").asBool());
    EXPECT_EQ(locomotive.at("descarrilado").asInt(), 1);
    EXPECT_FALSE(locomotive.at("finalizado").asBool());
    EXPECT_FALSE(locomotive.at("finalizado_ok").asBool());
    EXPECT_GT(locomotive.at("tiempo_descarrilado").asNumber(), 3);
    EXPECT_GT(locomotive.at("vel_act").asNumber(), 0) << "the speed it had when it left the rails";
    EXPECT_EQ(locomotive.at("estado_tren").asInt(), 2);
    const std::vector<fw::Json>& at = locomotive.at("position").asArray();
    ASSERT_EQ(at.size(), 3u);
    EXPECT_GT(at[0].asNumber(), 12.5) << "past the end of the track";
    EXPECT_NEAR(at[1].asNumber(), 3.5, 0.05) << "lying on the ground";
    EXPECT_EQ(wagon.at("path").asString(), "wagon_1");
    EXPECT_TRUE(wagon.at("is_wagon").asBool());
    // The wagon is derailed as well, yet its estado_tren is 1 where the locomotive's is 2, so this
    // value does not follow from descarrilado alone.
    EXPECT_EQ(wagon.at("estado_tren").asInt(), 1);
    EXPECT_EQ(wagon.at("descarrilado").asInt(), 1) << "it ran into the wreck";
    EXPECT_EQ(ferrowick("sim track_deadend --seconds 8").out, run.out) << "byte for byte";
}

// Whether the run logged this very line.
bool logHas(const fw::Json& report, const std::string& text) {
    // The whole text has to be equal: "Loading locale es" does not match the line "Loading locale
    // es additive = True", which is why the language test asks for both.
    for (const fw::Json& line : report.at("log").asArray())
        if (line.at("text").asString() == text) return true;
    return false;
}

TEST(SimCommand, TheFirstStartTakesTheDeviceLanguageAndKeepsIt) {
    const std::string dataDir = ::testing::TempDir() + "sim-language-" + std::to_string(getpid());
    // A store left by an earlier process with the same id would already hold a language, and this
    // would no longer be a first start.
    std::filesystem::remove_all(dataDir);
    const Outcome first =
        ferrowick("sim locale_demo --seconds 0.2 --system-language Spanish --data-dir " + dataDir);
    ASSERT_EQ(first.status, 0);
    const fw::Json report = fw::Json::parse(first.out, "report");
    EXPECT_TRUE(logHas(report, "Loading locale es"));
    EXPECT_TRUE(logHas(report, "Loading locale es additive = True"));
    // The labels show their keys' Spanish texts: the world's name in capitals, the stars filled in.
    const auto& labels = report.at("labels").asArray();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].at("object").asString(), "Title");
    EXPECT_EQ(labels[0].at("text").asString(), "ERA INDUSTRIAL");
    EXPECT_EQ(labels[1].at("text").asString(), "Tienes 42");
    {
        // The program has exited by now, so its store can be opened directly. The inner scope ends
        // this store's life before the second run opens the same file.
        fw::Log log;
        fw::PreferenceStore store(dataDir + "/preferences.sqlite", log);
        EXPECT_EQ(store.getString("LANGUAGE"), "es");
    }
    // The device language changed since: the stored choice stands.
    const Outcome second =
        ferrowick("sim locale_demo --seconds 0.2 --system-language German --data-dir " + dataDir);
    ASSERT_EQ(second.status, 0);
    const fw::Json again = fw::Json::parse(second.out, "report");
    EXPECT_TRUE(logHas(again, "Loading locale es"));
    // Finding the stored language loaded is not enough: the device's new language must not have
    // been loaded at any point in the run either.
    EXPECT_FALSE(logHas(again, "Loading locale de"));
    // A fresh data folder and no option: the headless device language is unknown, so English.
    const fw::Json plain = fw::Json::parse(ferrowick("sim locale_demo --seconds 0.2").out, "report");
    EXPECT_TRUE(logHas(plain, "Loading locale en"));
    EXPECT_FALSE(logHas(plain, "Loading locale es"));
}

}  // namespace
