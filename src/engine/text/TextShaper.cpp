/*
 * Turns a string into lines of positioned glyphs. The text is cut at newlines, and each paragraph
 * first gets a face, a script and a bidi level per character; neighbours that agree on all three
 * form a run. With a wrap width, the runs are shaped once to measure the characters, lines are
 * chosen from those widths, and each line is then shaped again by itself and its runs put in
 * visual order. Paragraph indices are relative until an offset turns them back into positions in
 * the full text. One HarfBuzz buffer serves all shaping calls, so a TextShaper must not be used
 * from two threads at once.
 */
#include "engine/text/TextShaper.hpp"

#include <fribidi.h>
#include <linebreak.h>

#include <algorithm>

namespace fw {

namespace {

// No-break spaces (0xA0, 0x202F) count here too: this test decides face choice and trimming at
// line ends, while where a line may break comes from libunibreak. Newline is absent because
// shape() has already split on it.
bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x0B || c == 0x0C || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Characters no face draws: joiners, direction marks, variation selectors. They follow their neighbour.
bool isIgnorable(char32_t c) {
    // Soft hyphen, zero-width characters, direction controls and variation selectors. Since
    // covers() accepts these for every face, one of them cannot push a word to another face.
    return c == 0xAD || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF;
}

// Goes by Unicode general category, so it holds for the combining marks of every script, not just
// Latin accents.
bool isMark(char32_t c) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            return false;
    }
}

bool isHangul(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}

bool isKana(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF);
}

// Locale codes of the game to BCP 47: "tw" is the game's traditional Chinese, not Twi.
const char* hbLanguageTag(std::string_view language) {
    // A null result means the locale code is already usable as a language tag, and shapeRun()
    // passes it on as it stands.
    if (language == "tw") return "zh-Hant";
    if (language == "zh") return "zh-Hans";
    if (language == "pt-br") return "pt-BR";
    return nullptr;
}

}  // namespace

// init_linebreak() prepares libunibreak's tables and has to run before the first
// set_linebreaks_utf32() call.
TextShaper::TextShaper(FontLibrary& fonts) : fonts_(fonts), buffer_(hb_buffer_create()) {
    init_linebreak();
}

TextShaper::~TextShaper() {
    hb_buffer_destroy(buffer_);
}

// A known code wins over the content. Otherwise the first kana or hangul decides; Han characters
// alone do not tell the regions apart, so such text ends up Simplified.
CjkVariant TextShaper::cjkVariant(std::string_view language, const std::u32string& text) {
    if (language == "ja") return CjkVariant::Japanese;
    if (language == "ko") return CjkVariant::Korean;
    if (language == "tw") return CjkVariant::Traditional;
    if (language == "zh") return CjkVariant::Simplified;
    for (char32_t c : text) {
        if (isKana(c)) return CjkVariant::Japanese;
        if (isHangul(c)) return CjkVariant::Korean;
    }
    return CjkVariant::Simplified;
}

// Gives at least one line for any text: "" yields one empty line, "a\n\nb" yields three, and a
// trailing newline adds an empty last line.
std::vector<ShapedLine> TextShaper::shape(const std::u32string& text, const std::vector<int>& chain,
                                          float size, float wrapWidth, std::string_view language) {
    std::vector<ShapedLine> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find(U'\n', start);
        size_t stop = end == std::u32string::npos ? text.size() : end;
        shapeParagraph(text.data() + start, static_cast<int>(stop - start), static_cast<int>(start), chain,
                       size, wrapWidth, language, lines);
        if (end == std::u32string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Gives a line without glyphs the height of a line in this face, so blank lines keep their
// spacing. Half the line gap goes above and half below, as for lines with glyphs.
ShapedLine TextShaper::emptyLine(int faceIndex, float size) {
    const FontFace& face = fonts_.face(faceIndex);
    ShapedLine line;
    line.ascent = (face.ascender + face.lineGap / 2) * size;
    line.descent = (face.descender + face.lineGap / 2) * size;
    return line;
}

void TextShaper::shapeParagraph(const char32_t* text, int n, int offset, const std::vector<int>& chain,
                                float size, float wrapWidth, std::string_view language,
                                std::vector<ShapedLine>& lines) {
    // The code below indexes faceOf[0] and similar, so it relies on n being at least 1. `chain`
    // must not be empty, here or later, because chain.front() is the last resort.
    if (n == 0) {
        lines.push_back(emptyLine(chain.front(), size));
        lines.back().start = lines.back().end = offset;
        return;
    }

    // Scripts: common and inherited characters (spaces, digits, marks) belong to their neighbours.
    std::vector<hb_script_t> scriptOf(n, HB_SCRIPT_COMMON);
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    hb_script_t current = HB_SCRIPT_COMMON;
    for (int i = 0; i < n; ++i) {
        hb_script_t s = hb_unicode_script(unicode, text[i]);
        // Unknown characters also continue the current script, so a stray one does not split a
        // run.
        if (s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN) current = s;
        scriptOf[i] = current;
    }
    // Leading ones ("¡Nivel", "3 niveles") take the first real script after them.
    int firstReal = 0;
    while (firstReal < n && scriptOf[firstReal] == HB_SCRIPT_COMMON) ++firstReal;
    // If there is no real script at all, as in "123", the whole paragraph stays COMMON.
    if (firstReal < n) std::fill(scriptOf.begin(), scriptOf.begin() + firstReal, scriptOf[firstReal]);

    // Faces: a stretch of one script goes whole to the first face that has all of it, so a label does
    // not switch faces between words; failing that word by word, then letter by letter.
    std::vector<int> faceOf(n, -1);
    auto covers = [&](int face, char32_t c) { return isIgnorable(c) || fonts_.face(face).hasChar(c); };
    // Returns the first face in chain order that can draw [a, b), or -1. Spaces are ignored
    // because they get their face later. placesMarks() shapes the text, so it is tried only when
    // there are marks and the face has all the characters.
    auto wholeFace = [&](int a, int b) {
        const bool marks = std::any_of(text + a, text + b, isMark);
        for (int face : chain) {
            bool all = true;
            for (int k = a; k < b && all; ++k) all = isSpace(text[k]) || covers(face, text[k]);
            if (all && (!marks || placesMarks(face, text + a, b - a))) return face;
        }
        return -1;
    };
    for (int run = 0; run < n;) {
        int runEnd = run + 1;
        while (runEnd < n && scriptOf[runEnd] == scriptOf[run]) ++runEnd;
        // When one face suits the whole script run, each word in it takes that face; the word and
        // letter fallbacks matter only when this is -1.
        const int whole = wholeFace(run, runEnd);
        for (int i = run; i < runEnd;) {
            if (isSpace(text[i])) {
                ++i;
                continue;
            }
            int end = i;
            while (end < runEnd && !isSpace(text[end])) ++end;
            const int word = whole >= 0 ? whole : wholeFace(i, end);
            // Letter by letter, k > i keeps a mark at the start of a word from reading the face of
            // the space before it, which is still -1.
            for (int k = i; k < end; ++k) {
                if (word >= 0) {
                    faceOf[k] = word;
                } else if (k > i && (isIgnorable(text[k]) || isMark(text[k])) &&
                           covers(faceOf[k - 1], text[k])) {
                    faceOf[k] = faceOf[k - 1];  // a mark stays with its base
                } else {
                    auto found =
                        std::find_if(chain.begin(), chain.end(), [&](int f) { return covers(f, text[k]); });
                    faceOf[k] = found != chain.end() ? *found : chain.front();  // no face has it: .notdef
                }
            }
            i = end;
        }
        run = runEnd;
    }
    // White space takes the face of the word before it (else after), so its width matches the words.
    int last = -1;
    // A space whose character the preceding face lacks is left at -1 here, as are leading spaces;
    // the backward pass settles both.
    for (int i = 0; i < n; ++i) {
        if (faceOf[i] >= 0) {
            last = faceOf[i];
        } else if (last >= 0 && fonts_.face(last).hasChar(text[i])) {
            faceOf[i] = last;
        }
    }
    // `last` still holds the face of the final word here, then becomes the face to the right of
    // each open position. After this pass no entry is -1, which runsOf() and fonts_.face() depend
    // on.
    for (int i = n - 1; i >= 0; --i) {
        if (faceOf[i] >= 0) {
            last = faceOf[i];
        } else {
            auto found = std::find_if(chain.begin(), chain.end(), [&](int f) { return covers(f, text[i]); });
            faceOf[i] = last >= 0 && covers(last, text[i]) ? last
                        : found != chain.end()             ? *found
                                                           : chain.front();
        }
    }

    // Right-to-left levels.
    const auto* bidiText = reinterpret_cast<const FriBidiChar*>(text);
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n, 0);
    fribidi_get_bidi_types(bidiText, n, types.data());
    fribidi_get_bracket_types(bidiText, n, types.data(), brackets.data());
    // ON lets the first strongly directional character set the paragraph's direction. A result of
    // 0 below means FriBiDi failed, and the text is then laid out left to right at level 0.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) == 0)
        std::fill(levels.begin(), levels.end(), 0);

    // Break opportunities after each character. Korean is wrapped at spaces, as Korean is written.
    std::vector<char> breaks(n);
    // The copy is needed because a string_view need not end in a null character, which c_str()
    // guarantees.
    std::string breakLanguage(language == "tw" ? "zh" : language);
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text), n,
                         breakLanguage.empty() ? nullptr : breakLanguage.c_str(), breaks.data());
    // Only a break between two hangul is removed; one after a space, or between hangul and another
    // script, stays, and so do mandatory breaks.
    for (int i = 0; i + 1 < n; ++i)
        if (breaks[i] == LINEBREAK_ALLOWBREAK && isHangul(text[i]) && isHangul(text[i + 1]))
            breaks[i] = LINEBREAK_NOBREAK;

    // Splits [a, b) into the longest stretches with the same face, script and level, since
    // HarfBuzz shapes with one of each at a time.
    auto runsOf = [&](int a, int b) {
        std::vector<Run> runs;
        for (int i = a; i < b;) {
            int k = i + 1;
            while (k < b && faceOf[k] == faceOf[i] && scriptOf[k] == scriptOf[i] && levels[k] == levels[i])
                ++k;
            runs.push_back({i, k, faceOf[i], levels[i], static_cast<std::uint32_t>(scriptOf[i])});
            i = k;
        }
        return runs;
    };

    // Line ranges: greedy, breaking at the last opportunity before the first character that overflows.
    // A word longer than the line is never cut: it runs past the width to the next opportunity (the
    // GUI draws such a text smaller instead).
    std::vector<std::pair<int, int>> ranges;
    // Widths are booked on the first character of each cluster. A ligature's whole advance sits on
    // its first letter and the others stay 0, which is why the loop below tests advance[i] > 0
    // before it breaks.
    std::vector<float> advance(n, 0);
    if (wrapWidth > 0)
        for (const Run& run : runsOf(0, n))
            for (const ShapedGlyph& g : shapeRun(text, n, run, 0, size, language))
                advance[g.cluster] += g.advance;
    int lineStart = 0, lastBreak = -1;
    float width = 0;
    for (int i = 0; i < n; ++i) {
        // Spaces may hang past the edge, as they are trimmed later. The 0.01 keeps rounding from
        // wrapping text that fits exactly. Example: "aaa bbb ccc" at 10 pixels a character and
        // wrapWidth 100 reaches 110 at the last c; the last break is the space at index 7, so the
        // range is {0, 8} and the next line starts with the 20 pixels of the two c's already
        // passed.
        if (wrapWidth > 0 && advance[i] > 0 && !isSpace(text[i]) && i > lineStart &&
            width + advance[i] > wrapWidth + 0.01f && lastBreak >= lineStart) {
            const int end = lastBreak + 1;
            ranges.push_back({lineStart, end});
            lineStart = end;
            // No opportunity lies between the new line start and i, because lastBreak was the
            // latest one; the old index would belong to the finished line.
            lastBreak = -1;
            width = 0;
            for (int k = lineStart; k < i; ++k) width += advance[k];
        }
        width += advance[i];
        // The paragraph's last character is excluded, since the push after the loop closes that
        // range; otherwise an empty extra line would follow.
        if (i + 1 < n && breaks[i] == LINEBREAK_MUSTBREAK) {
            ranges.push_back({lineStart, i + 1});
            lineStart = i + 1;
            lastBreak = -1;
            width = 0;
        } else if (breaks[i] == LINEBREAK_ALLOWBREAK) {
            lastBreak = i;
        }
    }
    ranges.push_back({lineStart, n});

    for (auto [a, b] : ranges) {
        // Trimmed characters lose their glyphs and width, but line.end keeps the untrimmed end, so
        // the ranges of successive lines leave no gaps.
        const int rangeEnd = b;
        while (b > a && (isSpace(text[b - 1]) || isIgnorable(text[b - 1]))) --b;
        // Only white space or ignorable characters were in the range. The line is kept, with the
        // height of the face those characters were given.
        if (b == a) {
            lines.push_back(emptyLine(faceOf[a < n ? a : 0], size));
            lines.back().start = offset + a;
            lines.back().end = offset + rangeEnd;
            continue;
        }
        std::vector<Run> runs = runsOf(a, b);
        std::vector<std::vector<ShapedGlyph>> shaped;
        for (const Run& run : runs) {
            // The line alone is passed as context, so letters do not join across a line break. Run
            // indices therefore become relative to a, and offset + a restores the clusters to
            // positions in the full text.
            Run local{run.start - a, run.end - a, run.face, run.level, run.script};
            shaped.push_back(shapeRun(text + a, b - a, local, offset + a, size, language));
        }
        // Visual order of the runs: from the highest level down to the lowest odd one, reverse every
        // stretch of runs at that level or above.
        std::vector<int> order(runs.size());
        for (size_t r = 0; r < runs.size(); ++r) order[r] = static_cast<int>(r);
        // With no right-to-left run, lowestOdd stays 255 and the loop below does nothing, leaving
        // logical order.
        int highest = 0, lowestOdd = 255;
        for (const Run& run : runs) {
            highest = std::max(highest, run.level);
            if (run.level % 2 == 1) lowestOdd = std::min(lowestOdd, run.level);
        }
        // Example: runs 0, 1, 2 with levels 1, 2, 2. Level 2 reverses the last two, giving 0, 2,
        // 1; level 1 reverses all, giving 1, 2, 0. The level 2 runs keep their own order and stand
        // to the left of run 0.
        for (int level = highest; level >= lowestOdd; --level)
            for (size_t r = 0; r < order.size();) {
                if (runs[order[r]].level < level) {
                    ++r;
                    continue;
                }
                size_t e = r;
                while (e < order.size() && runs[order[e]].level >= level) ++e;
                std::reverse(order.begin() + static_cast<long>(r), order.begin() + static_cast<long>(e));
                r = e;
            }

        ShapedLine line;
        line.start = offset + a;
        line.end = offset + rangeEnd;
        // HarfBuzz returns the glyphs of a right-to-left run already left to right, so only the
        // runs needed reordering and the pen just moves on.
        float pen = 0;
        for (int r : order)
            for (ShapedGlyph g : shaped[r]) {
                g.x += pen;
                pen += g.advance;
                line.glyphs.push_back(g);
            }
        line.width = pen;
        // The tallest face on the line sets its height, so a fallback glyph can make one line
        // taller than its neighbours.
        for (const Run& run : runs) {
            const FontFace& face = fonts_.face(run.face);
            line.ascent = std::max(line.ascent, (face.ascender + face.lineGap / 2) * size);
            line.descent = std::max(line.descent, (face.descender + face.lineGap / 2) * size);
        }
        lines.push_back(std::move(line));
    }
}

// Whether `face` puts the combining marks of `word` on their letters. A face may have the accents but
// attach them only to the letters of its own languages; elsewhere they would stand beside the letter.
bool TextShaper::placesMarks(int faceIndex, const char32_t* word, int length) {
    hb_buffer_clear_contents(buffer_);
    hb_buffer_add_utf32(buffer_, reinterpret_cast<const std::uint32_t*>(word), length, 0, length);
    // At this level a mark keeps a cluster of its own unless it is merged into another glyph. A
    // mark composed with its letter thus passes, and one drawn separately can be checked for an
    // offset.
    hb_buffer_set_cluster_level(buffer_, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_guess_segment_properties(buffer_);
    hb_shape(fonts_.face(faceIndex).hb, buffer_, nullptr, 0);
    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, nullptr);
    bool placed = true;
    // A separate mark with both offsets zero counts as not placed, and one such mark rejects the
    // face.
    for (unsigned g = 0; g < count && placed; ++g)
        if (g > 0 && isMark(word[info[g].cluster]) && info[g].cluster != info[g - 1].cluster)
            placed = pos[g].x_offset != 0 || pos[g].y_offset != 0;
    // hb_buffer_clear_contents() does not reset the cluster level, so without this line shapeRun()
    // would get the finer clusters too.
    hb_buffer_set_cluster_level(buffer_, HB_BUFFER_CLUSTER_LEVEL_DEFAULT);
    return placed;
}

std::vector<ShapedGlyph> TextShaper::shapeRun(const char32_t* context, int contextLength, const Run& run,
                                              int clusterBase, float size, std::string_view language) {
    FontFace& face = fonts_.face(run.face);
    hb_buffer_clear_contents(buffer_);
    // Passing the surrounding text with the run's range lets HarfBuzz see the neighbouring
    // characters, so joining forms come out right at run edges. Clusters count from the start of
    // `context`, not of the run.
    hb_buffer_add_utf32(buffer_, reinterpret_cast<const std::uint32_t*>(context), contextLength,
                        static_cast<unsigned>(run.start), run.end - run.start);
    hb_buffer_set_direction(buffer_, run.level % 2 == 1 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer_, static_cast<hb_script_t>(run.script));
    const char* tag = hbLanguageTag(language);
    std::string code(language);
    // An empty code falls back to the language of the process locale.
    hb_buffer_set_language(buffer_, tag            ? hb_language_from_string(tag, -1)
                                    : code.empty() ? hb_language_get_default()
                                                   : hb_language_from_string(code.c_str(), -1));
    hb_shape(face.hb, buffer_, nullptr, 0);

    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, nullptr);
    // Converts font units to pixels: an advance of 500 in a face of 1000 units per em at size 16
    // becomes 8 pixels.
    const float scale = size / face.unitsPerEm;
    std::vector<ShapedGlyph> glyphs(count);
    for (unsigned g = 0; g < count; ++g) {
        glyphs[g].face = run.face;
        glyphs[g].glyph = info[g].codepoint;
        glyphs[g].cluster = static_cast<std::uint32_t>(clusterBase) + info[g].cluster;
        glyphs[g].x = static_cast<float>(pos[g].x_offset) * scale;  // from the pen; the line adds it
        glyphs[g].y = static_cast<float>(pos[g].y_offset) * scale;
        glyphs[g].advance = static_cast<float>(pos[g].x_advance) * scale;
    }
    return glyphs;
}

}  // namespace fw
