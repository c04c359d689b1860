/*
 * Turns the language and country codes SDL reports into one-word names through a fixed table.
 * querySystemLanguage passes the first preferred locale to systemLanguageName, which settles
 * Chinese by country and looks up every other code in the table. systemLanguageNames builds its
 * list from the same table, so a new entry shows up in both; the two Chinese names are written out
 * in each function and must be kept in step.
 */
#include "engine/platform/SystemLanguage.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace fw {

namespace {

struct Entry {
    const char* code;
    const char* name;
};

// ISO 639 codes, with the older ones (iw, in) that some systems still report.
constexpr std::array<Entry, 47> entries{{
    {"af", "Afrikaans"},     {"ar", "Arabic"},     {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},    {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},    {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},     {"de", "German"},        {"el", "Greek"},
    {"he", "Hebrew"},        {"iw", "Hebrew"},     {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"}, {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},    {"lt", "Lithuanian"},    {"nb", "Norwegian"},
    {"nn", "Norwegian"},     {"no", "Norwegian"},  {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},    {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"},     {"es", "Spanish"},
    {"sv", "Swedish"},       {"th", "Thai"},       {"tr", "Turkish"},       {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},    {"hi", "Hindi"},      {"fil", "Filipino"},
}};

std::string lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, so each char passes through unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string systemLanguageName(std::string_view language, std::string_view country) {
    const std::string code = lower(language);
    // Chinese is kept out of the table because its name depends on the country: "ZH" with "HK"
    // gives ChineseTraditional, "zh" with "SG" ChineseSimplified.
    if (code == "zh") {
        const std::string where = lower(country);
        return where == "tw" || where == "hk" || where == "mo" ? "ChineseTraditional" : "ChineseSimplified";
    }
    for (const Entry& e : entries)
        if (code == e.code) return e.name;
    return "Unknown";
}

const std::vector<std::string>& systemLanguageNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        // Several codes share a name (he and iw, or nb, nn and no), so a name already in the list
        // is skipped.
        for (const Entry& e : entries)
            if (std::find(all.begin(), all.end(), e.name) == all.end()) all.emplace_back(e.name);
        all.emplace_back("ChineseSimplified");
        all.emplace_back("ChineseTraditional");
        std::sort(all.begin(), all.end());
        // Added after the sort, which would otherwise move it in among the languages.
        all.emplace_back("Unknown");
        return all;
    }();
    return names;
}

std::string querySystemLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return "Unknown";
    std::string name = "Unknown";
    if (locales[0].language)
        name = systemLanguageName(locales[0].language, locales[0].country ? locales[0].country : "");
    // The locale array is ours to free; name holds its own copy by now.
    SDL_free(locales);
    return name;
}

}  // namespace fw
