// The manifest is the one list of pictures: the build, the gallery and the checks read it, so a bad
// line must stop them with its place named rather than drop a picture silently.

#include <gtest/gtest.h>

#include "app/PictureManifest.hpp"

#include <stdexcept>

// Feeds small manifests held in strings to PictureManifest::parse and checks the entries it
// returns or the exact error it throws. The second argument names no file that is opened here; it
// is the label that error messages start with. Accepted text is checked through entries(), which
// keeps file order, and find().
TEST(PictureManifest, ReadsPathSizeAndUseSkippingCommentsAndBlankLines) {
    const PictureManifest manifest = PictureManifest::parse(
        "# comment\n#path\twidth\theight\tuse\n\nButtons/play\t154\t154\tresume\r\nWorlds/w1\t612\t480\n",
        "sizes.tsv");
    // Fatal on a mismatch, because the lines below index and dereference the entries.
    ASSERT_EQ(manifest.entries().size(), 2u);
    const PictureEntry& play = manifest.entries()[0];
    EXPECT_EQ(play.path, "Buttons/play");
    EXPECT_EQ(play.width, 154);
    EXPECT_EQ(play.height, 154);
    EXPECT_EQ(play.use, "resume") << "a Windows line end is not part of the text";
    EXPECT_EQ(manifest.find("Worlds/w1")->width, 612);
    // This line ends after the height: the use column may be left out and then reads as empty.
    EXPECT_EQ(manifest.find("Worlds/w1")->use, "");
    EXPECT_EQ(manifest.find("Worlds/w2"), nullptr);
}

TEST(PictureManifest, AByteOrderMarkIsNoPartOfTheFirstPath) {
    // The literal is split after the mark because B is a hex digit: joined up, \xBFB would be read
    // as one escape.
    const PictureManifest manifest = PictureManifest::parse(
        "\xEF\xBB\xBF"
        "Buttons/play\t154\t154\n",
        "sizes.tsv");
    ASSERT_EQ(manifest.entries().size(), 1u);
    EXPECT_EQ(manifest.entries()[0].path, "Buttons/play");
}

TEST(PictureManifest, RefusesBadLinesNamingTheLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"Buttons/play 154 154\n", "sizes.tsv:1: expected path, width, height and use, separated by tabs"},
        {"a\t1\t1\nButtons/play\t0\t154\n",
         "sizes.tsv:2: a size must be a whole number of pixels from 1 to 8192, not '0'"},
        {"Buttons/play\t154\t9000\n",
         "sizes.tsv:1: a size must be a whole number of pixels from 1 to 8192, not '9000'"},
        {"Buttons/play\t15.4\t154\n",
         "sizes.tsv:1: a size must be a whole number of pixels from 1 to 8192, not '15.4'"},
        {"../secret\t1\t1\n", "sizes.tsv:1: '../secret' is not a resource path inside the assets"},
        {"Buttons/../../x\t1\t1\n",
         "sizes.tsv:1: 'Buttons/../../x' is not a resource path inside the assets"},
        {"/etc/passwd\t1\t1\n", "sizes.tsv:1: '/etc/passwd' is not a resource path inside the assets"},
        {"Buttons\\play\t1\t1\n", "sizes.tsv:1: 'Buttons\\play' is not a resource path inside the assets"},
        {"Buttons//play\t1\t1\n", "sizes.tsv:1: 'Buttons//play' is not a resource path inside the assets"},
        {"Buttons/play\t1\t1\n\nButtons/play\t2\t2\n", "sizes.tsv:3: 'Buttons/play' is listed twice"},
    };
    for (const auto& c : cases) {
        try {
            PictureManifest::parse(c.text, "sizes.tsv");
            // Reached only when parse returns normally; the failure is non-fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.text;
        }
    }
}
