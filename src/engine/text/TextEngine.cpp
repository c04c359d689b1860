/*
 * Turns UTF-8 text and a style into cached layouts of textured quads, and packs the glyph images
 * they use into one growing atlas. On a cache miss, layout() has build() decode, shape and
 * position the text, then finishQuads() rasterise the glyphs and set texture coordinates. All
 * layouts share the atlas, so when it grows or restarts the cached ones get their quads redone in
 * place. collect() ends a round of use: layouts not requested since the previous collect() are
 * dropped, and references to them end there.
 */
#include "engine/text/TextEngine.hpp"

#include "engine/text/FontLibrary.hpp"
#include "engine/text/TextShaper.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

namespace fw {

namespace {

// The width is fixed and only the height doubles, from 256 up to 4096, so rows already written
// keep their place when the atlas grows.
constexpr int kAtlasWidth = 2048;
constexpr int kAtlasFirstHeight = 256;
constexpr int kAtlasMaxHeight = 4096;
constexpr int kPadding = 1;  // empty texels around each glyph, so filtering never picks up a neighbour

// Malformed sequences become U+FFFD, one per byte, so a bad string still shows where it went wrong.
// `offsets` gets the byte offset of each character kept.
void decodeUtf8(std::string_view in, std::u32string& text, std::vector<std::uint32_t>& offsets) {
    for (size_t i = 0; i < in.size();) {
        auto byte = static_cast<unsigned char>(in[i]);
        int length = byte < 0x80         ? 1
                     : (byte >> 5) == 6  ? 2
                     : (byte >> 4) == 14 ? 3
                     : (byte >> 3) == 30 ? 4
                                         : 0;
        // Keeps the lead byte's payload bits; each continuation byte then adds six. C3 A9 gives 3,
        // then (3 << 6) | 0x29 = U+00E9.
        char32_t code = length == 1   ? byte
                        : length == 2 ? byte & 0x1F
                        : length == 3 ? byte & 0x0F
                                      : byte & 0x07;
        bool good = length > 0 && i + length <= in.size();
        for (int k = 1; good && k < length; ++k) {
            auto next = static_cast<unsigned char>(in[i + k]);
            good = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms, values past U+10FFFF and surrogates. C0 80 decodes to 0, below
        // the 0x80 a two-byte form must reach, so each of its bytes becomes its own U+FFFD.
        good = good && code >= kSmallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (!good) {
            code = 0xFFFD;
            length = 1;
        }
        // Labels have no tab stops: a tab is a space. Other control characters draw nothing.
        if (code == '\t') code = ' ';
        // Text and offsets grow together, so the index of a character in one is valid in the
        // other. A carriage return is dropped here, while a line feed stays to break lines.
        if (code == '\n' || (code >= 0x20 && code != 0x7F)) {
            text.push_back(code);
            offsets.push_back(static_cast<std::uint32_t>(i));
        }
        i += static_cast<size_t>(length);
    }
}

struct Slot {
    int x = 0, y = 0, width = 0, height = 0;  // atlas texels; width 0 = nothing to draw
    int left = 0, top = 0;                    // pixels from the pen origin, y up
};

// Packs a glyph image's identity into 64 bits: 6 for the face, 16 for the glyph, 24 for the size
// and 18 for the outline. Face indices must stay below 64 for keys to be distinct. The limits in
// build() keep the other two in range: size 4096 is 262144 in 1/64 pixel, and outline 1024 is
// 65536.
std::uint64_t glyphKey(int face, std::uint32_t glyph, std::int32_t size64, std::int32_t outline64) {
    return (static_cast<std::uint64_t>(face) << 58) | (static_cast<std::uint64_t>(glyph & 0xFFFF) << 42) |
           (static_cast<std::uint64_t>(size64 & 0xFFFFFF) << 18) |
           static_cast<std::uint64_t>(outline64 & 0x3FFFF);
}

}  // namespace

void InkBox::add(float left, float top, float right, float bottom) {
    // Written as a negation so that a NaN edge is turned away along with boxes of no area.
    if (!(right > left && bottom > top)) return;
    // The first box replaces the empty one instead of being merged, so the empty box's own corners
    // cannot stretch the result.
    if (empty()) {
        *this = {left, top, right, bottom};
        return;
    }
    x0 = std::min(x0, left);
    y0 = std::min(y0, top);
    x1 = std::max(x1, right);
    y1 = std::max(y1, bottom);
}

struct TextEngine::Impl {
    struct Entry {
        TextLayout layout;
        std::vector<int> faceIds;  // library face of each TextLayout::faces entry
        std::int32_t size64 = 0, outline64 = 0;
        // The epoch of the latest request; collect() compares it with the current one.
        std::uint64_t lastUse = 0;
    };

    // Must stay declared before shaper, whose initialiser uses it.
    FontLibrary fonts;
    TextShaper shaper{fonts};
    GlyphAtlas atlas;
    std::unordered_map<std::uint64_t, Slot> slots;
    // Glyphs are packed left to right on shelves: the next free column, the top of the current
    // shelf and the height of its tallest image so far.
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    bool atlasMoved = false;  // grown or restarted: texture coordinates handed out are stale
    std::unordered_map<std::string, Entry> cache;
    std::uint64_t epoch = 0;
    std::string defaultLanguage;  // for styles that name none

    // Thrown by slot() when no room is left. finishQuads() answers the first one by restarting the
    // atlas; a second reaches layout(), which turns it into a runtime_error.
    struct AtlasFull {};

    explicit Impl(const std::filesystem::path& fontRoot) : fonts(fontRoot) { resetAtlas(kAtlasFirstHeight); }

    // Empties the atlas and forgets every Slot, so pointers into slots are dead and existing quads
    // point at wiped texels. After a restart the caller has to rebuild the layouts.
    void resetAtlas(int height) {
        atlas.width_ = kAtlasWidth;
        atlas.height_ = height;
        atlas.pixels_.assign(static_cast<size_t>(kAtlasWidth) * height, 0);
        ++atlas.version_;
        slots.clear();
        shelfX = shelfY = shelfHeight = 0;
    }

    // A place for a width x height image on the shelves, growing the atlas when it is full. False when
    // even the largest atlas has no room left.
    bool place(int width, int height, int& x, int& y) {
        // The row is full, so a new shelf starts below it: at column 2040 a 10-wide image needs
        // 2051 of 2048 columns.
        if (shelfX + width + kPadding > atlas.width_) {
            shelfY += shelfHeight;
            shelfX = shelfHeight = 0;
        }
        // Adding rows at the bottom leaves existing texel positions valid; only coordinates
        // divided by the height go stale, hence the flag.
        while (shelfY + height + kPadding > atlas.height_) {
            if (atlas.height_ >= kAtlasMaxHeight) return false;
            atlas.height_ *= 2;
            atlas.pixels_.resize(static_cast<size_t>(atlas.width_) * atlas.height_, 0);
            atlasMoved = true;
        }
        // A 10-wide image on a fresh shelf covers columns 1 to 10 and the next starts at 12,
        // leaving column 11 empty.
        x = shelfX + kPadding;
        y = shelfY + kPadding;
        shelfX += width + kPadding;
        shelfHeight = std::max(shelfHeight, height + kPadding);
        return true;
    }

    // The atlas image of a glyph, rasterised on first use. Throws when the atlas is full.
    const Slot& slot(int face, std::uint32_t glyph, std::int32_t size64, std::int32_t outline64) {
        std::uint64_t key = glyphKey(face, glyph, size64, outline64);
        auto found = slots.find(key);
        if (found != slots.end()) return found->second;
        GlyphBitmap bitmap = fonts.render(face, glyph, size64, outline64);
        Slot s;
        s.left = bitmap.left;
        s.top = bitmap.top;
        // An image wider than the whole atlas (a glyph hundreds of pixels tall) is left out.
        if (bitmap.width > 0 && bitmap.height > 0 && bitmap.width + 2 * kPadding <= kAtlasWidth &&
            bitmap.height + 2 * kPadding <= kAtlasMaxHeight) {
            if (!place(bitmap.width, bitmap.height, s.x, s.y)) throw AtlasFull{};
            s.width = bitmap.width;
            s.height = bitmap.height;
            for (int row = 0; row < s.height; ++row)
                std::memcpy(&atlas.pixels_[static_cast<size_t>(s.y + row) * atlas.width_ + s.x],
                            &bitmap.pixels[static_cast<size_t>(row) * s.width], static_cast<size_t>(s.width));
            ++atlas.version_;
        }
        // Images with nothing to draw are stored too, so a space is not rendered again. The
        // returned reference survives later insertions, since unordered_map does not move its
        // elements, but not resetAtlas().
        return slots.emplace(key, s).first->second;
    }

    // Adds one pass of quads, either outline or fill. Each quad gets a matching entry in lastSlots
    // and glyphs without an image get neither, so equal indices belong together.
    void appendQuads(Entry& entry, bool outline) {
        const std::int32_t outline64 = outline ? entry.outline64 : 0;
        for (const LaidGlyph& g : entry.layout.glyphs) {
            const Slot& s = slot(entry.faceIds[g.face], g.glyph, entry.size64, outline64);
            if (s.width == 0) continue;
            // Whole-pixel origins keep glyphs as crisp as the rasteriser made them.
            float x0 = std::round(g.x) + static_cast<float>(s.left);
            // Layout y runs down while top is measured upwards from the baseline: a glyph at y
            // 20.3 with top 12 starts at 8.
            float y0 = std::round(g.y) - static_cast<float>(s.top);
            entry.layout.quads.push_back({x0, y0, x0 + static_cast<float>(s.width),
                                          y0 + static_cast<float>(s.height), 0, 0, 0, 0, outline, g.line});
            // texture coordinates are set by buildQuads, once the atlas has its final size
            lastSlots.push_back(&s);
        }
    }
    // Slots of the quads being built, index for index. Meaningful only inside buildQuads(), which
    // clears it first, since a restart leaves the pointers dangling.
    std::vector<const Slot*> lastSlots;

    // Rebuilds quads, coordinates and ink boxes from the glyph positions alone, so it can be run
    // again on a finished layout without shaping the text anew.
    void buildQuads(Entry& entry) {
        entry.layout.quads.clear();
        lastSlots.clear();
        // Outlines come first in the list, so that drawing in order puts every fill on top of
        // them.
        if (entry.outline64 > 0) appendQuads(entry, true);
        appendQuads(entry, false);
        // Read only after both passes, since placing a glyph may grow the atlas. Row 128 is v 0.5
        // at height 256 but 0.25 once the height is 512.
        const float w = static_cast<float>(atlas.width_), h = static_cast<float>(atlas.height_);
        for (size_t q = 0; q < lastSlots.size(); ++q) {
            GlyphQuad& quad = entry.layout.quads[q];
            const Slot& s = *lastSlots[q];
            quad.u0 = static_cast<float>(s.x) / w;
            quad.v0 = static_cast<float>(s.y) / h;
            quad.u1 = static_cast<float>(s.x + s.width) / w;
            quad.v1 = static_cast<float>(s.y + s.height) / h;
        }
        // Cleared because the boxes only ever widen and this may be a rebuild. Outline quads count
        // towards the ink as well.
        entry.layout.ink = {};
        for (LaidLine& line : entry.layout.lines) line.ink = {};
        for (const GlyphQuad& quad : entry.layout.quads) {
            entry.layout.ink.add(quad.x0, quad.y0, quad.x1, quad.y1);
            if (quad.line >= 0 && static_cast<size_t>(quad.line) < entry.layout.lines.size())
                entry.layout.lines[static_cast<size_t>(quad.line)].ink.add(quad.x0, quad.y0, quad.x1,
                                                                           quad.y1);
        }
    }

    // Quads for `entry`; when the atlas grows or has to start again, every cached layout is redone so
    // the references callers hold keep pointing at the right texels.
    void finishQuads(Entry& entry) {
        atlasMoved = false;
        try {
            buildQuads(entry);
        } catch (const AtlasFull&) {
            // Restarting drops images that only collected layouts used. Going straight to the
            // largest height means no further growth can follow.
            resetAtlas(kAtlasMaxHeight);
            atlasMoved = true;
            buildQuads(entry);  // a single layout that fills the largest atlas on its own throws on
        }
        if (!atlasMoved) return;
        atlasMoved = false;
        // After mere growth the other layouts find their glyphs still in slots and only get new
        // coordinates; after a restart they are rasterised again, which may throw AtlasFull. The
        // new entry is already in the cache, hence the test.
        for (auto& [key, other] : cache)
            if (&other != &entry) buildQuads(other);
        if (atlasMoved) {  // the others made it grow again: their coordinates are fine, this one's not
            atlasMoved = false;
            for (auto& [key, other] : cache) buildQuads(other);
        }
    }

    // Fills in everything but the quads and ink, which finishQuads() adds. Expects a fresh entry,
    // since it appends to the lists.
    void build(Entry& entry, std::string_view utf8, const TextStyle& style) {
        std::u32string text;
        std::vector<std::uint32_t> offsets;
        decodeUtf8(utf8, text, offsets);
        // Comes before the size check, so an unknown font throws even when the size is unusable.
        std::vector<int> chain = fonts.chain(style.font, TextShaper::cjkVariant(style.language, text));
        // An unusable size leaves an empty layout, which is cached like any other and draws
        // nothing.
        if (!(style.size >= 0.5f && style.size <= 4096)) return;  // NaN too
        // Sizes are held in 1/64 pixel: 12.5 becomes 800. An outline outside its range leaves
        // outline64 at 0, meaning no outline.
        entry.size64 = static_cast<std::int32_t>(std::lround(style.size * 64));
        if (style.outline > 0 && style.outline <= 1024)
            entry.outline64 = static_cast<std::int32_t>(std::lround(style.outline * 64));

        const float wrap = style.wrapWidth > 0 ? style.wrapWidth : 0;
        std::vector<ShapedLine> lines = shaper.shape(text, chain, style.size, wrap, style.language);
        TextLayout& layout = entry.layout;
        for (const ShapedLine& line : lines) layout.widestLine = std::max(layout.widestLine, line.width);
        // With wrapping on, lines are aligned within the wrap width; otherwise within the widest
        // line.
        layout.width = wrap > 0 ? wrap : layout.widestLine;
        float top = 0;
        // Maps a character index back to a byte offset in the caller's text; an index past the
        // last character means the end. For "é!" the indices 0, 1 and 2 give 0, 2 and 3.
        auto byteAt = [&](int character) {
            return character >= 0 && static_cast<size_t>(character) < offsets.size()
                       ? offsets[static_cast<size_t>(character)]
                       : static_cast<std::uint32_t>(utf8.size());
        };
        for (size_t l = 0; l < lines.size(); ++l) {
            const ShapedLine& line = lines[l];
            LaidLine& laidLine = layout.lines.emplace_back();
            laidLine.begin = byteAt(line.start);
            laidLine.end = byteAt(line.end);
            float baseline = std::round(top + line.ascent);
            if (l == 0) layout.baseline = baseline;
            // A 120-wide line in a 200-wide layout starts at 0, 40 or 80.
            float x = style.align == TextAlign::Left     ? 0
                      : style.align == TextAlign::Center ? (layout.width - line.width) / 2
                                                         : layout.width - line.width;
            for (const ShapedGlyph& g : line.glyphs) {
                // Faces are numbered within the layout in order of first use. faceIds and
                // layout.faces must grow together: the glyph stores the local number, and
                // appendQuads() turns it back into a library face.
                auto used = std::find(entry.faceIds.begin(), entry.faceIds.end(), g.face);
                if (used == entry.faceIds.end()) {
                    entry.faceIds.push_back(g.face);
                    layout.faces.push_back(fonts.face(g.face).name);
                    used = entry.faceIds.end() - 1;
                }
                LaidGlyph laid;
                laid.glyph = g.glyph;
                laid.cluster =
                    g.cluster < offsets.size() ? offsets[g.cluster] : static_cast<std::uint32_t>(utf8.size());
                laid.face = static_cast<int>(used - entry.faceIds.begin());
                laid.line = static_cast<int>(l);
                laid.x = x + g.x;
                // Shaped offsets run up from the baseline, layout coordinates down.
                laid.y = baseline - g.y;
                layout.glyphs.push_back(laid);
            }
            top += line.ascent + line.descent;
        }
        layout.height = top;
        layout.lineCount = static_cast<int>(lines.size());
    }
};

TextEngine::TextEngine() : TextEngine("/usr/share/fonts") {}
TextEngine::TextEngine(const std::filesystem::path& fontRoot) : impl_(std::make_unique<Impl>(fontRoot)) {}
// Defined here because destroying Impl needs its complete type.
TextEngine::~TextEngine() = default;

// The reference stays valid until a collect() drops the layout, but a later call for other text
// may rewrite its quads when the atlas changes, so copied texture coordinates can go stale.
const TextLayout& TextEngine::layout(std::string_view utf8, const TextStyle& given) {
    const TextStyle* style = &given;
    // Declared outside the block because style may point to it for the rest of the call.
    TextStyle withLanguage;
    if (given.language.empty() && !impl_->defaultLanguage.empty()) {
        withLanguage = given;
        withLanguage.language = impl_->defaultLanguage;
        style = &withLanguage;
    }
    // The lengths first, so no text can pass for another text with another font.
    const float numbers[] = {style->size,
                             style->wrapWidth,
                             style->outline,
                             static_cast<float>(style->align),
                             static_cast<float>(utf8.size()),
                             static_cast<float>(style->font.size())};
    // The lengths separate text "ab" with font "c" from text "a" with font "bc", which join to the
    // same characters. The language needs no length, being whatever remains at the end.
    std::string key(reinterpret_cast<const char*>(numbers), sizeof numbers);
    key.append(utf8).append(style->font).append(style->language);

    auto [it, inserted] = impl_->cache.try_emplace(std::move(key));
    Impl::Entry& entry = it->second;
    entry.lastUse = impl_->epoch;
    if (!inserted) return entry.layout;
    try {
        impl_->build(entry, utf8, *style);
        impl_->finishQuads(entry);
    } catch (const Impl::AtlasFull&) {
        // A half-built entry must go, or the next request for the same text would find it and
        // return it as finished.
        impl_->cache.erase(it);
        throw std::runtime_error("text: the glyphs of the layouts in use do not fit a " +
                                 std::to_string(kAtlasWidth) + "x" + std::to_string(kAtlasMaxHeight) +
                                 " atlas; collect() once a frame");
    } catch (...) {
        impl_->cache.erase(it);
        throw;
    }
    return entry.layout;
}

const GlyphAtlas& TextEngine::atlas() const {
    return impl_->atlas;
}

void TextEngine::collect() {
    // Layouts requested since the last collect() carry the current epoch and stay. Raising it
    // afterwards means they must be requested again before the next call to survive that one.
    // Glyph images stay in the atlas until it restarts.
    std::erase_if(impl_->cache, [&](const auto& item) { return item.second.lastUse < impl_->epoch; });
    ++impl_->epoch;
}

size_t TextEngine::cachedLayouts() const {
    return impl_->cache.size();
}

void TextEngine::setLanguage(std::string_view code) {
    // Affects later requests only. The language is part of the cache key, so text laid out under
    // the former default is not returned for the new one.
    impl_->defaultLanguage = code;
}

const std::vector<std::string>& TextEngine::missingFonts() const {
    return impl_->fonts.missing();
}

}  // namespace fw
