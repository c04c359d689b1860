// Labels measured by the text engine: the nine alignments put the text where a reader expects it in
// the draw list, and word wrap keeps it inside its box.

#include "GuiFixture.hpp"
#include "engine/text/TextEngine.hpp"

#include <algorithm>

namespace {

using fw::Rect;
using fw::TextAnchor;

// The fixture's Gui measures with this engine and ink() asks it again, so both work from the same
// fonts.
fw::TextEngine& textEngine() {
    static fw::TextEngine engine;  // finding the fonts once is enough for every case
    return engine;
}

class GuiTextTest : public GuiFixture {
protected:
    // The function creates the text engine on first use, so it exists before the base class builds
    // its Gui, and as a static it outlives every fixture.
    GuiTextTest() : GuiFixture(&textEngine()) {}

    // The ink of a label's glyphs (fill only) where the draw list puts its text, in GUI units.
    static Rect ink(const fw::GuiDrawItem& item) {
        // Lays the text out afresh from the item's own style instead of reading item.inkRect, so
        // that the shrinking test can compare two separate results.
        const fw::TextLayout& layout = textEngine().layout(item.text, item.textStyle());
        // The bounds start inside out, so the first glyph sets all four; a text without filled
        // glyphs would come back with a hugely negative width.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const fw::GlyphQuad& q : layout.quads) {
            // Outline quads would widen the box by the stroke around the letters.
            if (q.outline) continue;
            x0 = std::min(x0, q.x0);
            y0 = std::min(y0, q.y0);
            x1 = std::max(x1, q.x1);
            y1 = std::max(y1, q.y1);
        }
        // Glyph positions count from the corner of the text's rectangle, which is added here to
        // get GUI units.
        return {item.textRect.x + x0, item.textRect.y + y0, x1 - x0, y1 - y0};
    }
};

TEST_F(GuiTextTest, TheNineAlignmentsPlaceTheTextInItsBox) {
    const Rect box{100, 100, 400, 200};
    // Left, right, top, bottom. All four differ, so two sides mixed up would show: x is 100 + 10,
    // y is 100 + 5, the width 400 - 10 - 20 and the height 200 - 5 - 15.
    const fw::GuiPadding padding{10, 20, 5, 15};
    const Rect content{110, 105, 370, 180};  // the box less the padding
    const float size = 24;
    struct Case {
        TextAnchor anchor;
        int column, row;  // 0 left/upper, 1 centre/middle, 2 right/lower
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},  {TextAnchor::UpperCenter, 1, 0},  {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::MiddleLeft, 0, 1}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::LowerCenter, 1, 2},  {TextAnchor::LowerRight, 2, 2}};
    for (const Case& c : cases) {
        // The drawing code holds `c` by reference, so its object has to go before the loop moves
        // on.
        drawer(
            [&](fw::Gui& g) {
                fw::GuiStyle style;
                style.fontSize = size;
                style.alignment = c.anchor;
                style.padding = padding;
                g.label(box, "Ferrowick", &style);
            },
            0, "label");
        frame();
        const auto labels = items(fw::GuiItemKind::Label);
        ASSERT_EQ(labels.size(), 1u);
        const fw::GuiDrawItem& item = labels[0];
        const char* name = fw::textAnchorName(c.anchor);
        EXPECT_EQ(item.alignment, c.anchor) << name;
        EXPECT_EQ(item.contentRect, content) << name;
        const Rect i = ink(item);
        // More than 72 units wide: this rules out an empty or nearly empty text, whose position
        // would say nothing.
        ASSERT_GT(i.width, 3 * size) << name << ": nine letters are drawn";
        // Horizontally the ink sits against the named side (a side bearing away) or is centred.
        const float dx = c.column == 0   ? i.x - content.x
                         : c.column == 1 ? i.center().x - content.center().x
                                         : i.xMax() - content.xMax();
        // Up to 3.6 units off at size 24, the room a letter's side bearing may take.
        EXPECT_NEAR(dx, 0, 0.15f * size) << name;
        // Vertically: within half a line of the top, centred, or within a line of the bottom.
        if (c.row == 0) {
            EXPECT_GE(i.y, content.y) << name;
            EXPECT_LT(i.y, content.y + 0.5f * size) << name;
        } else if (c.row == 1) {
            // Looser than across, at 6 units: the line is what gets centred, and the ink need not
            // fill it evenly above and below.
            EXPECT_NEAR(i.center().y, content.center().y, 0.25f * size) << name;
        } else {
            EXPECT_LE(i.yMax(), content.yMax()) << name;
            // No letter of "Ferrowick" goes below the baseline, so the ink ends above the bottom
            // of its line; up to 14.4 units are allowed for that.
            EXPECT_GT(i.yMax(), content.yMax() - 0.6f * size) << name;
        }
        // The frame lets the destruction take effect; otherwise the next case would find two
        // labels in the draw list.
        engine.find("label")->destroy();
        frame();
    }
}

TEST_F(GuiTextTest, WrappedTextStaysInsideItsBoxAndFlowsDown) {
    const Rect box{50, 50, 180, 400};
    drawer([&](fw::Gui& g) {
        fw::GuiStyle style = fw::GuiStyle::label();
        // One style serves both labels: the first is drawn with the word wrap that
        // GuiStyle::label() brings, the second after it is switched off.
        style.fontSize = 20;
        g.label(box, "Every train home to a station of its own colour", &style);
        style.wordWrap = false;
        g.label({50, 500, 180, 40}, "Every train home to a station of its own colour", &style);
    });
    frame();
    const auto labels = items(fw::GuiItemKind::Label);
    ASSERT_EQ(labels.size(), 2u);
    const Rect wrapped = ink(labels[0]);
    // One unit of slack on either side, as the ink of a letter may reach slightly past its
    // advance.
    EXPECT_GE(wrapped.x, box.x - 1);
    EXPECT_LE(wrapped.xMax(), box.xMax() + 1);
    EXPECT_GT(wrapped.height, 3 * 20) << "several lines";
    EXPECT_GT(ink(labels[1]).width, box.width) << "without wrap one line runs past the box";
}

TEST_F(GuiTextTest, ABoxWithANegativeHeightReachesUpwards) {
    drawer([&](fw::Gui& g) {
        fw::GuiStyle style;
        style.fontSize = 20;
        style.alignment = TextAnchor::LowerCenter;
        g.label({100, 300, 300, -100}, "Leave the game?", &style);  // from y 300 up to 200
    });
    frame();
    const Rect i = ink(items(fw::GuiItemKind::Label).at(0));
    // Had the box been taken as reaching down from y 300, the text would lie below 300 and fail
    // here.
    EXPECT_LE(i.yMax(), 300);
    EXPECT_GT(i.yMax(), 300 - 0.6f * 20) << "against the box's lower edge, y 300";
    // The draw list holds the box turned upright: the top is 300 - 100 = 200 and the height is
    // positive.
    EXPECT_EQ(items(fw::GuiItemKind::Label).at(0).rect, (Rect{100, 200, 300, 100}));
}

TEST_F(GuiTextTest, ATextTooBigForItsBoxIsDrawnSmallerDownToItsFloor) {
    // `shrinks` says whether the font scale must drop below 1, `fitsInTheEnd` whether the ink then
    // lies inside the box. The two are separate: a text can shrink to its floor and still run
    // over, or overflow without being allowed to shrink.
    struct Case {
        const char* what;
        Rect box;
        const char* text;
        float minScale;
        bool shrinks, fitsInTheEnd;
    };
    const Case cases[] = {
        {"fits as it is", {0, 0, 300, 80}, "Play", 0.6f, false, true},
        {"one long word", {0, 100, 300, 80}, "Industriezeitalter", 0.6f, true, true},
        {"too many lines",
         {0, 200, 300, 100},
         "Every train home to a station of its own colour",
         0.6f,
         true,
         true},
        {"too big even at the floor",
         {0, 300, 70, 30},
         "one two three four five six seven",
         0.6f,
         true,
         false},
        {"keeps its size when not asked", {0, 400, 300, 80}, "Industriezeitalter", 1, false, false},
    };
    // One component draws all cases in order, so label n in the draw list belongs to case n.
    drawer([&](fw::Gui& g) {
        for (const Case& c : cases) {
            fw::GuiStyle style = fw::GuiStyle::label();
            style.font = "Fonts/GLAWB";
            style.fontSize = 40;
            style.alignment = TextAnchor::MiddleCenter;
            style.minFontScale = c.minScale;
            g.label(c.box, c.text, &style);
        }
    });
    frame();
    const auto labels = items(fw::GuiItemKind::Label);
    ASSERT_EQ(labels.size(), std::size(cases));
    for (size_t n = 0; n < labels.size(); ++n) {
        const Case& c = cases[n];
        const fw::GuiDrawItem& item = labels[n];
        SCOPED_TRACE(c.what);
        const Rect i = ink(item);
        // Judged by the ink, not by the line box, so empty space above or below the letters may
        // stick out.
        const bool inside =
            i.x >= c.box.x && i.y >= c.box.y && i.xMax() <= c.box.xMax() && i.yMax() <= c.box.yMax();
        EXPECT_EQ(inside, c.fitsInTheEnd) << i.x << "," << i.y << " " << i.width << "x" << i.height;
        // The item's font size is the one after shrinking: a scale of 0.75 would give 30.
        EXPECT_NEAR(item.fontSize, 40 * item.fontScale, 1e-3f);
        if (!c.shrinks) {
            EXPECT_EQ(item.fontScale, 1);
            continue;
        }
        EXPECT_LT(item.fontScale, 1);
        // With a floor of 0.6, size 40 may go down to 24; the small margin covers float rounding.
        EXPECT_GE(item.fontScale, c.minScale - 1e-4f);
        if (c.fitsInTheEnd) {
            // As large as it can be: a twentieth larger and it would not fit.
            fw::TextStyle larger = item.textStyle();
            // For a text that ended at scale 0.8 this tries 0.85, which is size 34. It must
            // overflow, so a search that shrinks further than needed fails the test.
            larger.size = 40 * (item.fontScale + 0.05f);
            const fw::TextLayout& l = textEngine().layout(item.text, larger);
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (const fw::GlyphQuad& q : l.quads) {
                x0 = std::min(x0, q.x0), y0 = std::min(y0, q.y0), x1 = std::max(x1, q.x1),
                y1 = std::max(y1, q.y1);
            }
            // The larger layout was never drawn, so its place is worked out by hand, centred both
            // ways as MiddleCenter does.
            const float top = c.box.y + (c.box.height - l.height) / 2,
                        left = c.box.x + (c.box.width - l.width) / 2;
            // Going over one side is enough to show that the larger size does not fit.
            EXPECT_TRUE(left + x0 < c.box.x || left + x1 > c.box.xMax() || top + y0 < c.box.y ||
                        top + y1 > c.box.yMax());
        } else {
            // At the floor it keeps its top inside the box and runs over the bottom.
            EXPECT_NEAR(item.fontScale, c.minScale, 1e-4f);
            // Centring a text that is too tall would cut off its first line; here the beginning
            // stays readable and the end is what runs over.
            EXPECT_GE(i.y, c.box.y);
            EXPECT_GT(i.yMax(), c.box.yMax());
        }
        // The draw list carries the ink and the lines it measured: the same ink.
        EXPECT_NEAR(item.inkRect.x, i.x, 0.01f);
        EXPECT_NEAR(item.inkRect.yMax(), i.yMax(), 0.01f);
        EXPECT_GE(item.lines.size(), 1u);
    }
}

TEST_F(GuiTextTest, AnUnknownFontFallsBackToTheDefaultFaceAndIsReportedOnce) {
    drawer([&](fw::Gui& g) {
        fw::GuiStyle style;
        style.font = "Fonts/nothing";
        style.fontSize = 20;
        g.label({0, 0, 300, 40}, "Ferrowick", &style);
    });
    frame();
    // A second pass with the same unknown font: a warning given on every pass would be counted
    // twice below.
    frame();
    const auto labels = items(fw::GuiItemKind::Label);
    // Two frames have run but one label is found, since the draw list holds the last pass alone.
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].font, "");
    EXPECT_GT(ink(labels[0]).width, 40) << "drawn in the default face";
    int warnings = 0;
    // The comparison adds 1 for each log line that names the font and 0 for the others.
    for (const auto& line : engine.log().lines())
        warnings += line.text.find("Fonts/nothing") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
