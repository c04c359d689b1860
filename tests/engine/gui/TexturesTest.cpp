// Pictures from the texture store, and how the GUI places them: stretched, fitted, cropped.

#include "GuiFixture.hpp"
#include "engine/platform/PngFile.hpp"
#include "engine/render/TextureStore.hpp"

#include <unistd.h>

#include <filesystem>

namespace {

// Two roots under a fresh temporary directory, each with a Textures folder, so a test can put the
// same name in both and see which one wins. The log is new for each test too, which lets the tests
// compare its lines exactly.
class TextureStoreTest : public ::testing::Test {
protected:
    TextureStoreTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ferrowick-textures-XXXXXX").string();
        // mkdtemp overwrites the six X's in place and returns the same buffer, so the pattern has
        // to be a writable string that is still alive here.
        root = mkdtemp(pattern.data());
        std::filesystem::create_directories(root / "first" / "Textures");
        std::filesystem::create_directories(root / "second" / "Textures");
    }
    ~TextureStoreTest() override { std::filesystem::remove_all(root); }
    // A w x h PNG whose every pixel is (r, g, b).
    void write(const std::filesystem::path& file, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t> rgb;
        // Three bytes a pixel and no alpha: a 4 x 2 picture is 24 bytes. As the pixels are alike,
        // their order in the buffer does not matter.
        for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {r, g, b});
        fw::PngFile::write(file, w, h, rgb);
    }
    std::filesystem::path root;
    fw::Log log;
};

TEST_F(TextureStoreTest, LoadsByNameFromTheFirstRootThatHasIt) {
    write(root / "first" / "Textures" / "pause_bg.png", 4, 2, 200, 10, 20);
    // Same name, other size and colour: the width of 4 below, and not 8, shows that the earlier
    // root in the list was taken.
    write(root / "second" / "Textures" / "pause_bg.png", 8, 8, 0, 0, 0);
    write(root / "second" / "Textures" / "only_here.png", 3, 5, 1, 2, 3);
    fw::TextureStore store(log, {root / "first", root / "second"});

    const auto bg = store.load("Textures/pause_bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->name(), "Textures/pause_bg");
    EXPECT_EQ(bg->width(), 4);
    EXPECT_EQ(bg->height(), 2);
    EXPECT_EQ(bg->pixel(3, 1)[0], 200);
    EXPECT_EQ(bg->pixel(3, 1)[3], 255) << "opaque when the file has no alpha";
    EXPECT_EQ(store.load("Textures/pause_bg"), bg) << "decoded once, then shared";
    ASSERT_TRUE(store.load("Textures/only_here"));
    EXPECT_EQ(store.load("Textures/only_here")->height(), 5);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TextureStoreTest, AMissingOrUnsafeNameIsReportedOnceAndDrawsNothing) {
    write(root / "first" / "secret.png", 2, 2, 0, 0, 0);
    // The root is the Textures folder itself, so "../secret" would lead to first/secret.png, which
    // exists. The name has to be refused for climbing out of the root, not for want of a file.
    fw::TextureStore store(log, {root / "first" / "Textures"});
    for (const char* name : {"Textures/none", "Textures/none", "../secret", "/etc/passwd", ""}) {
        EXPECT_FALSE(store.load(name)) << name;
    }
    std::vector<std::string> texts;
    for (const auto& line : log.lines()) texts.push_back(line.text);
    // Five loads leave four lines, since the second "Textures/none" fails without another report.
    // The empty name is reported like the rest, with nothing after the last space.
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Texture not Found Textures/none", "Texture not Found ../secret",
                                        "Texture not Found /etc/passwd", "Texture not Found "}));
}

TEST_F(TextureStoreTest, AFileThatIsNotAPictureIsAnErrorNotACrash) {
    std::filesystem::path file = root / "first" / "Textures" / "broken.png";
    FILE* f = fopen(file.c_str(), "w");
    // The file is found by its name but lacks the PNG signature, so the failure comes from
    // decoding and is logged as an error.
    fputs("not a png", f);
    fclose(f);
    fw::TextureStore store(log, {root / "first"});
    EXPECT_FALSE(store.load("Textures/broken"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, fw::LogLevel::Error);
}

TEST_F(GuiFixture, PicturesAreStretchedFittedOrCropped) {
    // The pictures go to the GUI by address, so they are declared outside the drawer and outlive
    // the frame.
    const fw::Texture wide = fw::Texture::blank("Textures/wide", 200, 100);
    drawer([&](fw::Gui& g) {
        g.drawTexture({0, 0, 100, 100}, &wide);
        g.drawTexture({0, 0, 100, 100}, &wide, fw::ScaleMode::ScaleToFit);
        g.drawTexture({0, 0, 100, 100}, &wide, fw::ScaleMode::ScaleAndCrop);
        g.drawTexture({0, 0, 100, 100}, nullptr);  // a missing picture: nothing
        g.box({0, 0, 100, 400}, &wide);            // a box's picture fits inside it
    });
    frame();
    const auto drawn = items(fw::GuiItemKind::Texture);
    // Five calls, three texture items: the null picture adds none, and the box's picture is part
    // of its Box item.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].imageRect, (fw::Rect{0, 0, 100, 100}));
    EXPECT_EQ(drawn[0].uv, fw::Vec4(0, 0, 1, 1));
    // Fitting takes the smaller of 100/200 and 100/100, so the picture becomes 100 x 50, with (100
    // - 50) / 2 = 25 above it.
    EXPECT_EQ(drawn[1].imageRect, (fw::Rect{0, 25, 100, 50}));
    EXPECT_EQ(drawn[2].imageRect, (fw::Rect{0, 0, 100, 100}));
    EXPECT_EQ(drawn[2].uv, fw::Vec4(0.25f, 0, 0.75f, 1)) << "the middle half of a 2:1 picture in a square";
    EXPECT_EQ(drawn[0].texture, "Textures/wide");
    const auto boxes = items(fw::GuiItemKind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    // Here the width limits again: scale 0.5 gives 100 x 50, centred at (400 - 50) / 2 = 175.
    EXPECT_EQ(boxes[0].imageRect, (fw::Rect{0, 175, 100, 50}));
}

TEST_F(GuiFixture, AStyleBackgroundIsStretchedAndSwapsWhilePressed) {
    fw::GuiStyle style = fw::GuiStyle::button();
    style.background = std::make_shared<const fw::Texture>(fw::Texture::blank("Buttons/up", 10, 10));
    style.activeBackground = std::make_shared<const fw::Texture>(fw::Texture::blank("Buttons/down", 10, 10));
    const fw::Texture icon = fw::Texture::blank("Buttons/icon", 20, 10);
    drawer([&](fw::Gui& g) { g.button({0, 0, 300, 100}, &icon, &style); });
    frame();
    auto button = items(fw::GuiItemKind::Button).at(0);
    EXPECT_EQ(button.texture, "Buttons/icon");
    EXPECT_EQ(button.background, "Buttons/up");
    // The 20 x 10 icon grows by min(300/20, 100/10) = 10 to 200 x 100, which leaves 50 on either
    // side.
    EXPECT_EQ(button.imageRect, (fw::Rect{50, 0, 200, 100}));
    // This point is left of the icon, which starts at x = 50, but inside the button's rectangle,
    // and the rectangle decides.
    press({10, 10});
    EXPECT_EQ(items(fw::GuiItemKind::Button).at(0).background, "Buttons/down");
    // The button ends at x = 300. The pointer is not released, so the pressed look depends on
    // being over the button as well as on being held.
    engine.input().pointerMoved({400, 10});  // held, but dragged off it
    frame();
    EXPECT_EQ(items(fw::GuiItemKind::Button).at(0).background, "Buttons/up");
}

}  // namespace
