// The "sound_demo" scene run by `ferrowick sim`, as a player of the tools would: the report lists
// every sound that started, when, in 2D or 3D, and which object played it.

#include "engine/core/Json.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <string>

namespace {

std::string runProgram(const std::string& args, int& status) {
    const std::string command = std::string(FERROWICK_BINARY) + " " + args + " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
    const int result = pclose(pipe);
    status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return out;
}

TEST(SoundDemoSim, TheReportListsTheEffectsThePositionedSoundsAndTheMusic) {
    int status = -1;
    const std::string out = runProgram("sim sound_demo --seconds 5", status);
    ASSERT_EQ(status, 0) << out;
    const fw::Json report = fw::Json::parse(out, "report");

    struct Expected {
        double time;
        const char* name;
        const char* kind;
        const char* object;
    } expected[] = {
        {0.0, "music_level", "2D", "SoundManager"},
        {1.0, "click", "2D", "TempAudio click"},
        {1.0, "tren_arranca", "3D", "train/TrainSoundManager/AudioSource_tren_arranca"},
        {1.5, "ding_clip", "2D", "TempAudio ding_clip"},
        {2.0, "passenger_up", "2D", "TempAudio passenger_up"},
        {2.0, "tren_freno", "3D", "train/TrainSoundManager/AudioSource_tren_freno"},
        {3.0, "Collect_XP", "2D", "TempAudio Collect_XP"},
        {3.0, "music_story", "2D", "SoundManager"},
    };
    const auto& sounds = report.at("sounds").asArray();
    ASSERT_EQ(sounds.size(), std::size(expected)) << out;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sounds[i].at("name").asString(), expected[i].name);
        EXPECT_EQ(sounds[i].at("kind").asString(), expected[i].kind);
        EXPECT_EQ(sounds[i].at("object").asString(), expected[i].object);
        // The first frame ends 1/60 s in: sounds asked for at a time start within a frame of it.
        EXPECT_NEAR(sounds[i].at("time").asNumber(), expected[i].time, 1.0 / 60 + 1e-9);
    }
    for (const fw::Json& line : report.at("log").asArray())
        EXPECT_NE(line.at("level").asString(), "error") << line.at("text").asString();
}

}  // namespace
