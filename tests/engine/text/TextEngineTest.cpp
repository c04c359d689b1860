#include "engine/text/TextEngine.hpp"
#include "engine/text/TextImage.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace fw {
namespace {

TextStyle style(const std::string& font, float size, std::string language = "") {
    TextStyle s;
    s.font = font;
    s.size = size;
    s.language = std::move(language);
    return s;
}

// The words of `text` (split at single spaces) with their byte ranges.
struct Word {
    std::string text;
    size_t begin, end;
};
std::vector<Word> wordsOf(const std::string& text) {
    std::vector<Word> words;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        words.push_back({text.substr(start, end - start), start, end});
        start = end + 1;
    }
    return words;
}

std::string join(const std::vector<Word>& words, size_t from, size_t to) {
    std::string out;
    for (size_t w = from; w < to; ++w) out += (w > from ? " " : "") + words[w].text;
    return out;
}

std::vector<float> lineStarts(const TextLayout& layout) {
    std::vector<float> starts(layout.lineCount, 1e9f);
    for (const LaidGlyph& g : layout.glyphs) starts[g.line] = std::min(starts[g.line], g.x);
    return starts;
}

TEST(TextLayout, WrapsGreedilyAtSpacesAndNeverPastTheWidth) {
    TextEngine text;
    const std::string sentence =
        "The little train rolls over the bridge and waits at the red signal until the road is clear";
    for (const std::string font : {"Fonts/GLAWB", "Fonts/sketch", ""}) {
        for (float wrap : {120.0f, 200.0f, 333.0f}) {
            SCOPED_TRACE(font + " wrap " + std::to_string(wrap));
            TextStyle s = style(font, 18);
            s.wrapWidth = wrap;
            const TextLayout& layout = text.layout(sentence, s);
            EXPECT_EQ(layout.width, wrap);
            ASSERT_GT(layout.lineCount, 1);

            // Which line each word landed on; a word is never split over two lines.
            std::vector<Word> words = wordsOf(sentence);
            std::vector<int> lineOf(words.size(), -1);
            for (const LaidGlyph& g : layout.glyphs)
                for (size_t w = 0; w < words.size(); ++w)
                    if (g.cluster >= words[w].begin && g.cluster < words[w].end) {
                        if (lineOf[w] < 0) lineOf[w] = g.line;
                        EXPECT_EQ(lineOf[w], g.line) << words[w].text;
                    }
            // Greedy: each line's words fit the width when set alone, and the next word would not.
            size_t first = 0;
            for (int line = 0; line < layout.lineCount; ++line) {
                size_t end = first;
                while (end < words.size() && lineOf[end] == line) ++end;
                ASSERT_GT(end, first) << "line " << line << " is empty";
                EXPECT_LE(text.layout(join(words, first, end), style(font, 18)).width, wrap + 0.01f);
                if (end < words.size()) {
                    EXPECT_GT(text.layout(join(words, first, end + 1), style(font, 18)).width, wrap);
                }
                first = end;
            }
            EXPECT_EQ(first, words.size());
            for (const GlyphQuad& q : layout.quads) EXPECT_LE(q.x1, wrap + 2);  // ink may pass by a bearing
        }
    }
}

TEST(TextLayout, BreaksLinesAtNewlinesAndNeverInsideAWord) {
    TextEngine text;
    EXPECT_EQ(text.layout("one\ntwo\n\nfour", style("", 16)).lineCount, 4);
    EXPECT_EQ(text.layout("one\r\ntwo", style("", 16)).lineCount, 2);

    // A word longer than the line keeps a line of its own and runs past the width; the words after
    // it wrap as usual. The lines say which bytes they hold, the space broken at included.
    TextStyle narrow = style("Fonts/GLAWB", 20);
    narrow.wrapWidth = 60;
    const std::string sentence = "Supercalifragilistic is on\nit";
    const TextLayout& layout = text.layout(sentence, narrow);
    ASSERT_EQ(layout.lineCount, 3);
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(sentence.substr(layout.lines[0].begin, layout.lines[0].end - layout.lines[0].begin),
              "Supercalifragilistic ");
    EXPECT_EQ(sentence.substr(layout.lines[1].begin, layout.lines[1].end - layout.lines[1].begin), "is on");
    EXPECT_EQ(sentence.substr(layout.lines[2].begin, layout.lines[2].end - layout.lines[2].begin), "it");
    for (const LaidGlyph& g : layout.glyphs)
        EXPECT_EQ(g.line, g.cluster < 21 ? 0 : g.cluster < 27 ? 1 : 2) << "glyph at byte " << g.cluster;
    EXPECT_GT(layout.lines[0].ink.x1, 60);  // twenty letters of 20 pixels
    EXPECT_LE(layout.lines[1].ink.x1, 60 + 2);
    // The ink of the whole spans that of its lines, and lines go down the box.
    EXPECT_EQ(layout.ink.x1, layout.lines[0].ink.x1);
    EXPECT_LT(layout.lines[0].ink.y1, layout.lines[2].ink.y1);
    EXPECT_LE(layout.ink.y1, layout.height + 1);
    EXPECT_GE(layout.ink.y0, 0);
}

TEST(TextLayout, AlignsEachLineLeftCentreOrRightInTheBox) {
    TextEngine text;
    const float box = 400;
    const std::vector<std::string> lines = {"Short", "A much longer line of text"};
    std::vector<float> widths;
    for (const std::string& line : lines) widths.push_back(text.layout(line, style("Fonts/GLAWB", 20)).width);

    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        TextStyle s = style("Fonts/GLAWB", 20);
        s.align = align;
        s.wrapWidth = box;
        const TextLayout& layout = text.layout(lines[0] + "\n" + lines[1], s);
        ASSERT_EQ(layout.lineCount, 2);
        std::vector<float> starts = lineStarts(layout);
        for (int l = 0; l < 2; ++l) {
            const float expected = align == TextAlign::Left     ? 0
                                   : align == TextAlign::Center ? (box - widths[l]) / 2
                                                                : box - widths[l];
            EXPECT_NEAR(starts[l], expected, 0.01f) << "line " << l << " align " << static_cast<int>(align);
        }
    }
    // Without a wrap width the box is the widest line: the short line centres within the long one.
    TextStyle centred = style("Fonts/GLAWB", 20);
    centred.align = TextAlign::Center;
    const TextLayout& layout = text.layout(lines[0] + "\n" + lines[1], centred);
    EXPECT_NEAR(layout.width, widths[1], 0.01f);
    EXPECT_NEAR(lineStarts(layout)[0], (widths[1] - widths[0]) / 2, 0.01f);
}

TEST(TextLayout, ArabicIsJoinedAndRightToLeft) {
    TextEngine text;
    // b, y, t: initial, medial and final forms when written together.
    const std::string letters[] = {"\u0628", "\u064A", "\u062A"};
    const std::string word = letters[0] + letters[1] + letters[2];
    for (const std::string font : {"Fonts/GLAWB", "Fonts/sketch", ""}) {
        SCOPED_TRACE(font);
        const TextLayout& joined = text.layout(word, style(font, 24, "ar"));
        ASSERT_EQ(joined.glyphs.size(), 3u);
        EXPECT_NE(joined.faces[0].find("Arabic"), std::string::npos) << joined.faces[0];
        // Visual order is the reverse of the logical: the first letter is rightmost.
        std::vector<LaidGlyph> byX = joined.glyphs;
        std::sort(byX.begin(), byX.end(), [](const LaidGlyph& a, const LaidGlyph& b) { return a.x < b.x; });
        EXPECT_EQ(byX[0].cluster, 4u);
        EXPECT_EQ(byX[1].cluster, 2u);
        EXPECT_EQ(byX[2].cluster, 0u);
        // Each joined form differs from the letter standing alone.
        for (const LaidGlyph& g : joined.glyphs) {
            const TextLayout& alone = text.layout(letters[g.cluster / 2], style(font, 24, "ar"));
            ASSERT_EQ(alone.glyphs.size(), 1u);
            EXPECT_NE(alone.glyphs[0].glyph, g.glyph) << "letter " << g.cluster / 2 << " is not joined";
        }
    }
}

TEST(TextLayout, NumbersInArabicTextStayLeftToRight) {
    TextEngine text;
    const std::string level = "\u0627\u0644\u0645\u0633\u062A\u0648\u0649 12";  // "the level 12"
    const TextLayout& layout = text.layout(level, style("Fonts/GLAWB", 24, "ar"));
    std::map<std::uint32_t, float> xOf;
    for (const LaidGlyph& g : layout.glyphs) xOf[g.cluster] = g.x;
    const std::uint32_t one = static_cast<std::uint32_t>(level.find('1')), two = one + 1;
    EXPECT_LT(xOf.at(one), xOf.at(two));  // "12", not "21"
    EXPECT_LT(xOf.at(two), xOf.at(0));    // the number sits left of the word, at the end of the sentence
}

TEST(TextLayout, ChineseBreaksBetweenCharactersInItsOwnFace) {
    TextEngine text;
    // Eleven ideographs, one em each; 5.5 em of room takes five a line.
    const std::string sentence = "火车进站了请继续下一关";
    struct Case {
        std::string language, face;
    } cases[] = {
        {"zh", "Noto Sans CJK SC Bold"}, {"tw", "Noto Sans CJK TC Bold"}, {"ja", "Noto Sans CJK JP Bold"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        TextStyle s = style("Fonts/GLAWB", 20, c.language);
        s.wrapWidth = 110;
        const TextLayout& layout = text.layout(sentence, s);
        ASSERT_EQ(layout.lineCount, 3);
        std::vector<int> perLine(3, 0);
        for (const LaidGlyph& g : layout.glyphs) ++perLine[g.line];
        EXPECT_EQ(perLine, (std::vector<int>{5, 5, 1}));
        EXPECT_EQ(layout.faces, std::vector<std::string>{c.face});
        // The regional faces draw the same character differently.
        EXPECT_EQ(text.layout(sentence, style("", 20, c.language)).faces[0], c.face.substr(0, 16));
    }
    // Without a language the kana say Japanese; Han alone is read as simplified Chinese unless the
    // engine has been told the locale.
    EXPECT_EQ(text.layout("でんしゃ", style("", 20)).faces, std::vector<std::string>{"Noto Sans CJK JP"});
    EXPECT_EQ(text.layout(sentence, style("", 20)).faces, std::vector<std::string>{"Noto Sans CJK SC"});
    text.setLanguage("tw");
    EXPECT_EQ(text.layout(sentence, style("", 20)).faces, std::vector<std::string>{"Noto Sans CJK TC"});
    EXPECT_EQ(text.layout(sentence, style("", 20, "ja")).faces, std::vector<std::string>{"Noto Sans CJK JP"});
}

TEST(TextLayout, JapaneseNeverStartsALineWithAClosingMark) {
    TextEngine text;
    // Five kana, then a full stop that no longer fits in 5.5 em: the last kana goes down with it.
    const std::string sentence = "でんしゃで。つぎへ";
    TextStyle s = style("Fonts/GLAWB", 20, "ja");
    s.wrapWidth = 110;
    const TextLayout& layout = text.layout(sentence, s);
    ASSERT_EQ(layout.lineCount, 2);
    std::vector<std::uint32_t> firstOfLine(2, 1000);
    for (const LaidGlyph& g : layout.glyphs) firstOfLine[g.line] = std::min(firstOfLine[g.line], g.cluster);
    EXPECT_EQ(firstOfLine[1], sentence.find("で。"));
    EXPECT_EQ(layout.glyphs.size(), 9u);
}

TEST(TextLayout, KoreanBreaksAtSpacesOnly) {
    TextEngine text;
    // Eight syllables of one em; 7.5 em of room would take seven if Korean broke between syllables.
    TextStyle s = style("Fonts/GLAWB", 20, "ko");
    s.wrapWidth = 150;
    const TextLayout& layout = text.layout("가나다라 마바사아", s);
    ASSERT_EQ(layout.lineCount, 2);
    std::vector<int> perLine(2, 0);
    for (const LaidGlyph& g : layout.glyphs) ++perLine[g.line];
    EXPECT_EQ(perLine[0], 4);  // the space it broke at hangs at the line's end, unshaped
    EXPECT_EQ(perLine[1], 4);
    EXPECT_EQ(layout.faces, std::vector<std::string>{"Noto Sans CJK KR Bold"});
}

// The top of the ink of glyph `index` (fill quads are in glyph order after any outline quads).
float inkTop(const TextLayout& layout, size_t index) {
    return layout.quads.at(index).y0;
}

TEST(TextLayout, VietnameseKeepsItsStackedMarks) {
    TextEngine text;
    for (const std::string font : {"Fonts/GLAWB", "Fonts/sketch", ""}) {
        SCOPED_TRACE(font);
        // e, e with circumflex, e with circumflex and acute, e with circumflex and dot below
        const TextLayout& layout = text.layout("eêếệ", style(font, 40, "vi"));
        ASSERT_EQ(layout.quads.size(), 4u);
        for (const LaidGlyph& g : layout.glyphs) EXPECT_NE(g.glyph, 0u);
        EXPECT_LT(inkTop(layout, 1), inkTop(layout, 0) - 4);  // the circumflex sits above the e
        // The acute joins the circumflex, above it or raised at its side as Vietnamese faces do: the
        // ink grows over the single-mark letter's.
        const GlyphQuad &hat = layout.quads[1], &both = layout.quads[2];
        EXPECT_LE(both.y0, hat.y0);
        EXPECT_GE(both.x1 - both.x0, hat.x1 - hat.x0);
        EXPECT_TRUE(both.y0 < hat.y0 || both.x1 - both.x0 > hat.x1 - hat.x0);
        EXPECT_GT(layout.quads[3].y1, layout.quads[0].y1 + 4);  // the dot hangs below
    }
    // Marks typed as separate characters over a base no face has precomposed are placed by the face:
    // above the letter, over it, the two together taller than one.
    for (const std::string font : {"Fonts/GLAWB", "Fonts/sketch", ""}) {
        SCOPED_TRACE(font);
        const TextLayout& marks = text.layout("x\u0302\u0301", style(font, 60, "vi"));
        const TextLayout& oneMark = text.layout("x\u0302", style(font, 60, "vi"));
        ASSERT_GE(marks.quads.size(), 2u);
        ASSERT_EQ(oneMark.quads.size(), 2u);
        const GlyphQuad& x = marks.quads[0];
        float markTop = 1e9f;
        for (size_t q = 1; q < marks.quads.size(); ++q) {
            const GlyphQuad& m = marks.quads[q];
            EXPECT_LE(m.y1, x.y0 + 2) << "mark " << q << " is not above the x";
            EXPECT_LT(m.x0, x.x1 - 4) << "mark " << q << " is beside the x";
            EXPECT_GT(m.x1, x.x0 + 4) << "mark " << q << " is beside the x";
            markTop = std::min(markTop, m.y0);
        }
        EXPECT_LT(markTop, oneMark.quads[1].y0 - 3);
    }
}

TEST(TextLayout, OutlineQuadsComeFirstAndSurroundTheFill) {
    TextEngine text;
    TextStyle s = style("Fonts/GLAWB", 32);
    s.outline = 3;
    const TextLayout& layout = text.layout("Go!", s);
    ASSERT_EQ(layout.quads.size(), 6u);
    for (size_t q = 0; q < 3; ++q) {
        const GlyphQuad& outline = layout.quads[q];
        const GlyphQuad& fill = layout.quads[q + 3];
        EXPECT_TRUE(outline.outline);
        EXPECT_FALSE(fill.outline);
        EXPECT_NEAR(fill.x0 - outline.x0, 3, 1);
        EXPECT_NEAR(outline.x1 - fill.x1, 3, 1);
        EXPECT_NEAR(fill.y0 - outline.y0, 3, 1);
        EXPECT_NEAR(outline.y1 - fill.y1, 3, 1);
    }
    // The plain style has no outline quads and the same fill.
    const TextLayout& plain = text.layout("Go!", style("Fonts/GLAWB", 32));
    ASSERT_EQ(plain.quads.size(), 3u);
    EXPECT_EQ(plain.quads[0].x0, layout.quads[3].x0);
}

TEST(TextLayout, EdgeCasesLayOutSafely) {
    TextEngine text;
    const TextLayout& empty = text.layout("", style("", 16));
    EXPECT_EQ(empty.lineCount, 1);
    EXPECT_EQ(empty.width, 0);
    EXPECT_GT(empty.height, 0);  // an empty label still has a line's height, so boxes do not jump
    EXPECT_TRUE(empty.quads.empty());

    EXPECT_EQ(text.layout("abc", style("", 0)).lineCount, 0);
    EXPECT_EQ(text.layout("abc", style("", std::nanf(""))).lineCount, 0);
    TextStyle badOutline = style("", 16);
    badOutline.outline = std::nanf("");
    EXPECT_EQ(text.layout("abc", badOutline).quads.size(), 3u);

    const TextLayout& tab = text.layout("a\tb\x01", style("Fonts/GLAWB", 16));  // no boxes for controls
    ASSERT_EQ(tab.glyphs.size(), 3u);
    for (const LaidGlyph& g : tab.glyphs) EXPECT_NE(g.glyph, 0u);
    const TextLayout& spaced = text.layout("a b", style("Fonts/GLAWB", 16));
    ASSERT_EQ(spaced.glyphs.size(), 3u);
    EXPECT_EQ(tab.glyphs[1].glyph, spaced.glyphs[1].glyph);

    const TextLayout& broken = text.layout("a\xff\xc3z", style("", 16));  // invalid UTF-8
    ASSERT_EQ(broken.glyphs.size(), 4u);
    EXPECT_EQ(broken.glyphs[3].cluster, 3u);

    EXPECT_THROW(text.layout("abc", style("Fonts/Nope", 16)), std::invalid_argument);
    EXPECT_TRUE(text.missingFonts().empty());
}

TEST(TextFonts, AMissingFaceFallsBackAndIsNamedWithItsPackage) {
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("fonts-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "noto");
    EXPECT_THROW(TextEngine{root}, std::runtime_error);  // no face at all

    TextEngine installed;
    std::filesystem::create_symlink("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                                    root / "noto" / "NotoSans-Regular.ttf");
    TextEngine text(root);
    const std::vector<std::string>& missing = text.missingFonts();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "Comfortaa-Bold.ttf (fonts-comfortaa)"),
              missing.end());
    EXPECT_NE(std::find(missing.begin(), missing.end(), "NotoSansCJK-Bold.ttc (fonts-noto-cjk)"),
              missing.end());
    // The display font falls back to the one face there is; Latin still draws, CJK shows boxes.
    const TextLayout& latin = text.layout("Go", style("Fonts/GLAWB", 20));
    EXPECT_EQ(latin.faces, std::vector<std::string>{"Noto Sans"});
    EXPECT_EQ(latin.glyphs[0].glyph, installed.layout("Go", style("", 20)).glyphs[0].glyph);
    EXPECT_EQ(text.layout("火", style("Fonts/GLAWB", 20)).glyphs[0].glyph, 0u);
    std::filesystem::remove_all(root);
}

TEST(TextCache, ShapesOnceAndForgetsWhatIsNoLongerAsked) {
    TextEngine text;
    const TextLayout& first = text.layout("Score 100", style("Fonts/GLAWB", 20));
    const std::uint64_t version = text.atlas().version();
    EXPECT_EQ(&text.layout("Score 100", style("Fonts/GLAWB", 20)), &first);
    EXPECT_EQ(text.atlas().version(), version);  // nothing new rasterised
    EXPECT_NE(&text.layout("Score 100", style("Fonts/GLAWB", 21)), &first);

    text.collect();  // everything was asked for since the start
    EXPECT_EQ(text.cachedLayouts(), 2u);
    text.layout("Score 100", style("Fonts/GLAWB", 20));
    text.collect();  // the size-21 layout was not asked for this time
    EXPECT_EQ(text.cachedLayouts(), 1u);
}

// Pixels of `layout` drawn alone: what a player would see of it.
std::vector<std::uint8_t> picture(const TextEngine& text, const TextLayout& layout) {
    TextImage image(static_cast<int>(layout.width) + 20, static_cast<int>(layout.height) + 20);
    image.draw(layout, text.atlas(), 10, 10, {255, 255, 255, 255});
    return image.image().rgba;
}

TEST(GlyphAtlas, LayoutsHandedOutStayRightWhenTheAtlasGrowsOrStartsAgain) {
    TextEngine text;
    const TextLayout& kept = text.layout("Keep me right", style("Fonts/GLAWB", 24));
    const std::vector<std::uint8_t> before = picture(text, kept);
    const int firstHeight = text.atlas().height();

    // Large ideographs, fifty a label, each label used once: first the atlas grows, then it fills up
    // and starts again with only the glyphs still in use.
    std::u32string all;
    bool grew = false;
    std::uint64_t lastVersion = text.atlas().version();
    for (char32_t block = 0x4E00; block < 0x4E00 + 1200; block += 50) {
        std::string label;
        for (char32_t c = block; c < block + 50; ++c) {
            label += static_cast<char>(0xE0 | (c >> 12));
            label += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            label += static_cast<char>(0x80 | (c & 0x3F));
        }
        text.layout(label, style("", 96, "zh"));
        grew = grew || text.atlas().height() > firstHeight;
        EXPECT_NE(text.atlas().version(), lastVersion);
        lastVersion = text.atlas().version();
        text.layout("Keep me right", style("Fonts/GLAWB", 24));
        text.collect();
    }
    EXPECT_TRUE(grew);
    EXPECT_LE(text.atlas().height(), 4096);
    EXPECT_EQ(picture(text, kept), before);
    EXPECT_EQ(text.cachedLayouts(), 2u);  // the last label and the kept one
}

TEST(TextImage, DrawsTheFillOverItsOutline) {
    TextEngine text;
    TextStyle s = style("Fonts/GLAWB", 48);
    s.outline = 4;
    const TextLayout& layout = text.layout("I", s);
    ASSERT_EQ(layout.quads.size(), 2u);
    const GlyphQuad& fill = layout.quads[1];
    TextImage image(100, 100, {0, 0, 255, 255});
    image.draw(layout, text.atlas(), 20, 0, {255, 255, 255, 255}, {0, 0, 0, 255});
    const int midY = static_cast<int>((fill.y0 + fill.y1) / 2);
    const int midX = 20 + static_cast<int>((fill.x0 + fill.x1) / 2);
    const TextColor centre = image.at(midX, midY);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.b, 255);
    const TextColor ring = image.at(20 + static_cast<int>(fill.x0) - 2, midY);  // inside the outline only
    EXPECT_LT(ring.r, 40);
    EXPECT_LT(ring.b, 40);
    const TextColor outside = image.at(2, 2);
    EXPECT_EQ(outside.b, 255);
    EXPECT_EQ(outside.r, 0);
}

}  // namespace
}  // namespace fw
