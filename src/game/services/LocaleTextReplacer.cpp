/*
 * Turns a label's text into its translation. On waking, the component keeps the label's text as
 * the lookup key, then joins prefix, translation and suffix, recases the result and writes it back
 * to the label. A refresh repeats that last step from the kept key. Recasing works on code points,
 * so the text is decoded from UTF-8 first and encoded again at the end.
 */
#include "game/services/LocaleTextReplacer.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Utf8.hpp"
#include "engine/render/TextLabel.hpp"
#include "game/services/LocaleManager.hpp"

#include <locale.h>
#include <wctype.h>

#include <vector>

namespace {

// Unicode's simple case mappings, as the C library knows them in its built-in UTF-8 locale: the
// same on every machine, whatever locale the player runs in. Plain ASCII rules if it is missing.
locale_t caseLocale() {
    // Built on first use and kept for the life of the process. A failed newlocale gives a null
    // handle, which the case functions below test for.
    static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return loc;
}

std::vector<std::uint32_t> decode(const std::string& text) {
    std::vector<std::uint32_t> out;
    // readUtf8 moves i past the character it reads, so the loop has no step of its own.
    for (std::size_t i = 0; i < text.size();) out.push_back(fw::readUtf8(text, i));
    return out;
}

std::string encode(const std::vector<std::uint32_t>& text) {
    std::string out;
    for (std::uint32_t cp : text) fw::appendUtf8(out, cp);
    return out;
}

std::uint32_t upper(std::uint32_t cp) {
    if (locale_t loc = caseLocale())
        return static_cast<std::uint32_t>(towupper_l(static_cast<wint_t>(cp), loc));
    return cp >= 'a' && cp <= 'z' ? cp - 'a' + 'A' : cp;
}

std::uint32_t lowerCase(std::uint32_t cp) {
    if (locale_t loc = caseLocale())
        return static_cast<std::uint32_t>(towlower_l(static_cast<wint_t>(cp), loc));
    return cp >= 'A' && cp <= 'Z' ? cp - 'A' + 'a' : cp;
}

bool isLetter(std::uint32_t cp) {
    if (locale_t loc = caseLocale()) return iswalpha_l(static_cast<wint_t>(cp), loc) != 0;
    return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
}

}  // namespace

std::string LocaleTextReplacer::applyFormat(const std::string& text, TextFormat format) {
    if (text.empty() || format == TextFormat::Normal || format < TextFormat::Normal ||
        format > TextFormat::UpperCaseFirst)
        return text;
    // The early return for empty text guarantees at least one code point here, which cps[0] below
    // relies on.
    std::vector<std::uint32_t> cps = decode(text);
    const bool toUpper = format == TextFormat::UpperCase;
    // Formats other than UpperCase lower everything first, so "nEW gAME" ends as "New Game" with
    // Capitalize and as "New game" with UpperCaseFirst.
    for (std::uint32_t& cp : cps) cp = toUpper ? upper(cp) : lowerCase(cp);
    if (format == TextFormat::Capitalize) {
        // Every word starts with a capital; an apostrophe inside a word ("don't") does not start one.
        bool inWord = false;
        for (std::uint32_t& cp : cps) {
            if (isLetter(cp)) {
                if (!inWord) cp = upper(cp);
                inWord = true;
            } else if (cp != '\'' && cp != 0x2019) {
                // A digit ends a word too: "level 3d" becomes "Level 3D".
                inWord = false;
            }
        }
    } else if (format == TextFormat::UpperCaseFirst) {
        cps[0] = upper(cps[0]);
    }
    return encode(cps);
}

void LocaleTextReplacer::awake() {
    // Without this flag a second awake would take the translated text for the key.
    if (!parsed) {
        parsed = true;
        if (const fw::TextLabel* label = getComponent<fw::TextLabel>()) original_label = label->text;
    }
    ReplaceLiteral();
}

void LocaleTextReplacer::ReplaceLiteral() {
    fw::TextLabel* label = getComponent<fw::TextLabel>();
    if (!label) return;
    label->text = applyFormat(prefix + LocaleManager::getLiteral(original_label, key, value) + sufix, format);
}

void LocaleTextReplacer::RefreshAll(fw::Engine& engine) {
    for (LocaleTextReplacer* replacer : engine.findObjectsOfType<LocaleTextReplacer>())
        if (replacer->gameObject().activeInHierarchy()) replacer->ReplaceLiteral();
}
