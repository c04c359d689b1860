/*
 * Runs the savefile command inside the test process, with string streams in place of the terminal,
 * and checks its exit code, output and error text. Encoding turns a preference dump into the text
 * of a save file and decoding turns it back, so most tests pass a dump through one or both. The
 * code is 0 on success, 1 when the data or a file fails, and 2 for wrong usage or unusable
 * settings.
 */
#include "app/SavefileCommand.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ProgressFixture.hpp"
#include "engine/platform/SafeFile.hpp"

namespace {

namespace fs = std::filesystem;

class SavefileCommandTest : public ProgressFixture {
protected:
    // Empties both output streams first, so after several calls in one test `out` and `errors`
    // hold the last run's text alone.
    int run(const std::vector<std::string>& args, const std::string& input = "") {
        in.str(input);
        out.str("");
        errors.str("");
        return runSavefileCommand(args, {[this] { return folder; }, settings, in, out, errors});
    }
    std::istringstream in;
    std::ostringstream out, errors;
};

// "x\té€\n" as UTF-16LE, written out by hand.
const std::string dump = "x\t\xC3\xA9\xE2\x82\xAC\n";
// The length is given because the literal contains zero bytes; without it the string would end
// after "x". Five characters take two bytes each, low byte first: U+20AC is AC 20.
const std::string dumpUtf16 = std::string("x\0\t\0\xE9\0\xAC\x20\n\0", 10);

TEST_F(SavefileCommandTest, DecodePrintsTheDumpOfTheSaveFileExactly) {
    PlayerPrefsCustom::SetInt("LevelComplete_0_1", 4);
    PlayerPrefsCustom::SetString("player", "Jos\xC3\xA9");
    EXPECT_TRUE(GameServicesTrain::saveAppState());
    // With no path, the command reads the game's own save file in the data folder.
    EXPECT_EQ(run({"decode"}), 0);
    EXPECT_EQ(out.str(), PlayerPrefsCustom::dump());
    EXPECT_EQ(errors.str(), "");

    fs::path copy = folder / "copy.fws";
    fs::copy_file(saveFile(), copy);
    EXPECT_EQ(run({"decode", copy.string()}), 0);
    EXPECT_EQ(out.str(), PlayerPrefsCustom::dump());
}

TEST_F(SavefileCommandTest, EncodeThenDecodeGivesTheSameDump) {
    EXPECT_EQ(run({"encode"}, dump), 0);
    std::string text = out.str();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    fs::path file = folder / "made.fws";
    EXPECT_EQ(run({"encode", "--out", file.string()}, dump), 0);
    EXPECT_EQ(out.str(), "");
    // Holds only while the same dump encodes to the same text each time and neither way of writing
    // adds anything, such as a final line feed.
    EXPECT_EQ(fw::SafeFile::read(file), text);
    EXPECT_EQ(run({"decode", file.string()}), 0);
    EXPECT_EQ(out.str(), dump);
}

TEST_F(SavefileCommandTest, TheOpensslToolDecryptsAnEncodedFile) {
    // scripts/setup installs the tool: a machine without it is set up wrongly, not a reason to skip.
    ASSERT_TRUE(fs::exists("/usr/bin/openssl")) << "no openssl tool: run scripts/setup";
    fs::path file = folder / "made.fws";
    fs::path clear = folder / "clear.bin";
    ASSERT_EQ(run({"encode", "--out", file.string()}, dump), 0);
    // Key and vector of the shipped settings, computed apart from this code (see EncDecTest).
    std::string command =
        "/usr/bin/openssl enc -d -aes-256-cbc -a -A"
        " -K 3466dc2527d553ec0d9f81bbe7def18387217a9326291f9af2b5d4f98ea3eb17"
        " -iv 0d9f81bbe7def183ccfbff32e57f95bc -in '" +
        file.string() + "' -out '" + clear.string() + "'";
    // -a with -A reads base64 on a single line, the form the encoder writes. The key and vector
    // are given outright, so openssl derives nothing from a pass phrase. It also strips the
    // padding that fills the 10 bytes up to one block of 16.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(fw::SafeFile::read(clear), dumpUtf16);
}

TEST_F(SavefileCommandTest, ErrorsAreOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int code;
        std::string message;
    };
    fs::path bad = folder / "bad.fws";
    { std::ofstream(bad) << "this is not a save file"; }
    // "byte 4" counts from 0: "bad " takes bytes 0 to 3. A bare "decode" fails because this test
    // never saves, and "--out" into a folder that does not exist fails because the command does
    // not create it.
    const Case cases[] = {
        {{"decode", bad.string()}, "", 1, bad.string() + " does not decode"},
        {{"decode", (folder / "missing.fws").string()},
         "",
         1,
         "could not open " + (folder / "missing.fws").string()},
        {{"decode"}, "", 1, "could not open " + saveFile().string()},
        {{"encode"}, "bad \xFF text", 1, "cannot be encoded: it is not UTF-8 text (byte 4)"},
        {{"encode", "--out", (folder / "no" / "such" / "x.fws").string()}, "a\t1\n", 1, "could not create"},
        {{}, "", 2, "usage: "},
        {{"decode", "a", "b"}, "", 2, "usage: "},
        {{"decode", "--out"}, "", 2, "usage: "},
        {{"encode", "--out"}, "", 2, "usage: "},
        {{"encode", "x"}, "", 2, "usage: "},
        {{"rewrite"}, "", 2, "usage: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(run(c.args, c.input), c.code);
        EXPECT_EQ(out.str(), "");
        std::string text = errors.str();
        EXPECT_EQ(text.rfind("ferrowick savefile: ", 0), 0u) << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
}

TEST_F(SavefileCommandTest, SettingsWithoutThePassPhraseAreRefused) {
    // Changes this test's settings only, since the fixture loads them again for each test.
    settings.set("save_pass_phrase", "");
    EXPECT_EQ(run({"encode"}, "a\t1\n"), 2);
    EXPECT_NE(errors.str().find("save_pass_phrase"), std::string::npos);
    EXPECT_EQ(out.str(), "");
}

TEST_F(SavefileCommandTest, DecodeSkipsAByteOrderMarkAsTheGameDoes) {
    const fs::path file = folder / "marked.fws";
    EXPECT_EQ(run({"encode", "--out", file.string()}, dump), 0);
    const std::string text = fw::SafeFile::read(file);
    // The three bytes are the UTF-8 byte order mark. They are not base64, so they have to go
    // before the text is decoded.
    fw::SafeFile::writeAtomically(file, "\xEF\xBB\xBF" + text);
    EXPECT_EQ(run({"decode", file.string()}), 0) << errors.str();
    EXPECT_EQ(out.str(), dump);
}

TEST_F(SavefileCommandTest, FilesPastTheSaveFileCapAreNeitherMadeNorRead) {
    // A dump of about 1.6 MB makes a file of about 4.3 MB, past the 4 MiB the game reads.
    std::string big;
    // ASCII doubles in UTF-16 and base64 adds a third: 1,600,000 bytes become 3,200,000 and then
    // about 4,267,000, over the cap of 4,194,304.
    for (int i = 0; big.size() < 1600000; ++i)
        big += "key" + std::to_string(i) + "\t" + std::string(40, 'v') + "\n";
    const fs::path file = folder / "big.fws";
    EXPECT_EQ(run({"encode", "--out", file.string()}, big), 1);
    EXPECT_NE(errors.str().find("would be longer than 4194304 bytes"), std::string::npos) << errors.str();
    const std::string said = errors.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(run({"encode"}, big), 1);
    // The cap holds for standard output too, and nothing is printed before the refusal.
    EXPECT_EQ(out.str(), "");
    // Half of it is still a save file.
    EXPECT_EQ(run({"encode", "--out", file.string()}, big.substr(0, big.rfind('\n', 700000) + 1)), 0);

    // /dev/zero never ends, so decoding has to stop reading at the cap and cannot wait for the end
    // of the input. The other file is one byte too long, the smallest size refused.
    for (const std::string& endless : {std::string("/dev/zero"), (folder / "long.fws").string()}) {
        SCOPED_TRACE(endless);
        if (endless != "/dev/zero")
            std::ofstream(endless) << std::string(GameServicesTrain::largestSaveFile + 1, 'A');
        EXPECT_EQ(run({"decode", endless}), 1);
        EXPECT_NE(errors.str().find("longer than 4194304 bytes"), std::string::npos) << errors.str();
    }
}

}  // namespace
