/*
 * Looks up translated texts in a tab-separated table and formats numbers, money, times and dates
 * for the language in use. All state is static and shared: the table, the separators, the language
 * code and the load flags. The first lookup triggers loading, which takes the language from the
 * stored preference or else the system, lays the default language down first and puts the wanted
 * one over it. The separators come out of that same table, so number formatting follows whichever
 * language was loaded last through that path. Resources must be attached before the first lookup,
 * because a failed load is not tried again until the flags are reset.
 */
#include "game/services/LocaleManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Utf8.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/SafeFile.hpp"
#include "engine/platform/TextResources.hpp"
#include "engine/platform/Window.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

const std::string languagePreference = "LANGUAGE";

// Gives at least one part even for empty text, which is why callers may read element 0 unchecked.
// Empty parts are kept, so "a\t\tb" gives three and columns stay aligned. The parts are views into
// `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string_view trim(std::string_view text, std::string_view characters) {
    const std::size_t first = text.find_first_not_of(characters);
    // Text made up entirely of the trimmed characters ends here; below, a last character to keep
    // is sure to exist.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

// Header lines lose tabs at their ends too; key rows keep them, so their empty cells stay in place.
std::string_view trimHeader(std::string_view line) {
    return trim(line, "\r\t\n");
}
std::string_view trimRow(std::string_view line) {
    return trim(line, "\r\n");
}

// Codes and column names are ASCII; other bytes are left as they are.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The Unicode White_Space characters.
bool isWhiteSpace(std::uint32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

// Characters can take several bytes, so both ends are found by reading forwards from the start
// instead of stepping back from the end.
std::string_view trimWhiteSpace(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!isWhiteSpace(fw::readUtf8(text, next))) break;
        begin = next;
    }
    // `end` moves just past each visible character, so it stops after the last one and inner
    // spaces survive. All-white text leaves `end` equal to `begin`, giving an empty view.
    std::size_t end = begin;
    for (std::size_t i = begin; i < text.size();) {
        if (!isWhiteSpace(fw::readUtf8(text, i))) end = i;
    }
    return text.substr(begin, end - begin);
}

// Length as the platform's UTF-16 strings count it: characters beyond U+FFFF count twice.
std::size_t textLength(std::string_view text) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size();) length += fw::readUtf8(text, i) > 0xFFFF ? 2 : 1;
    return length;
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty search text matches at every position and would loop for ever.
    if (from.empty()) return text;
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Continues after the inserted text, so a replacement that contains `from` is not replaced
        // again and the loop ends.
        at += to.size();
    }
    return text;
}

// The shortest text that reads back as the same float, never in exponent form; "-0" is "0".
std::string floatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) value = 0;  // no "-0"
    // Large enough for any finite float in fixed form: the largest has 39 digits, and the smallest
    // need fewer than 50 characters with their leading zeros.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

// `value` with exactly `decimals` decimals: its exact binary value, rounded half away from zero as
// fixed-point number patterns round ("0.00" makes 0.125 read 0.13).
std::string fixedText(float value, int decimals) {
    if (!std::isfinite(value)) return floatText(value);
    // Every float's exact decimal expansion has at most 149 digits after the point.
    char buffer[256];
    // At most 39 whole digits, a point and 150 decimals fit the buffer. The 150 decimals also
    // guarantee a digit to look at after the cut, as long as `decimals` stays below 150;
    // formatNumber holds it to 99.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(std::fabs(value)),
                                      std::chars_format::fixed, 150);
    const std::string text(buffer, result.ptr);
    const std::size_t point = text.find('.');
    // The digits are kept without their point so that a carry can run straight through it. For
    // 0.125 with 2 decimals this is "012", and the next digit, 5, raises it to "013", read as
    // 0.13.
    std::string digits = text.substr(0, point) + text.substr(point + 1, decimals);
    if (text[point + 1 + decimals] >= '5') {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        // Every digit was a 9 and has become 0, so the number grows by one place: 9.996 with 2
        // decimals goes from "999" to "1000", which is cut into "10" and "00".
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    const std::string whole = digits.substr(0, digits.size() - decimals);
    const std::string fraction = digits.substr(digits.size() - decimals);
    // A negative value that rounds to nothing loses its sign: -0.001 with 2 decimals reads "0.00".
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    return (value < 0 && !zero ? "-" : "") + whole + (decimals > 0 ? "." + fraction : "");
}

// A whole number from a float, held inside what the counters below can take.
std::int64_t clampedFloor(double value, std::int64_t limit) {
    // Converting a NaN or an out-of-range value to an integer is undefined in C++, so NaN becomes
    // 0 and the rest, infinities included, is clamped before the cast.
    if (std::isnan(value)) return 0;
    return static_cast<std::int64_t>(
        std::clamp(std::floor(value), -static_cast<double>(limit), static_cast<double>(limit)));
}

// Pads to two digits without cutting longer values; negative values show as "00".
std::string twoDigits(std::int64_t value) {
    if (value < 0) value = 0;
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// The calendar's span: 1 January of year 1 to the last second of 9999.
const std::int64_t firstDay = DateTime{1, 1, 1}.daysSinceEpoch();
const std::int64_t lastDay = DateTime{9999, 12, 31}.daysSinceEpoch();

// Accepts any number of seconds, negative too, and carries them into the days. Dates outside the
// calendar end at its first midnight or its last second.
DateTime clampedDate(std::int64_t days, std::int64_t seconds) {
    days += seconds / 86400;
    seconds %= 86400;
    // C++ division rounds toward zero, so the remainder can be negative. Day 10 with -1 seconds
    // becomes day 9 with 86399.
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    if (days < firstDay) return DateTime::fromEpoch(firstDay, 0);
    if (days > lastDay) return DateTime::fromEpoch(lastDay, 86399);
    return DateTime::fromEpoch(days, seconds);
}

const char* const englishMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
const char* const englishDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};

// A custom date pattern, with the invariant culture's names: d dd ddd dddd, M MM MMM MMMM, y yy yyy
// yyyy, h hh H HH, m mm, s ss, t tt, quoted text '...' or "...", \c for one character, the rest as
// written.
std::string customDate(const DateTime& date, const std::string& pattern) {
    std::string out;
    // The inner remainder lies between -6 and 6, and adding 11 makes it positive for dates before
    // 1970 as well. Day 0 gives 4, Thursday in englishDays, and day -1 gives 3, Wednesday.
    const int weekday =
        static_cast<int>(((date.daysSinceEpoch() % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    // A run of one repeated character is read as a single token, and its length picks the form.
    // Quotes and backslashes move `i` themselves and use `continue`, so they skip the step over
    // the run at the bottom.
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        // Adds leading zeros up to `width` but does not shorten a longer number.
        const auto padded = [&](int value, std::size_t width) {
            std::string digits = std::to_string(value);
            if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
            return digits;
        };
        switch (c) {
            case 'd':
                out += run == 1   ? std::to_string(date.day)
                       : run == 2 ? padded(date.day, 2)
                       : run == 3 ? std::string(englishDays[weekday], 3)
                                  : std::string(englishDays[weekday]);
                break;
            case 'M':
                out += run == 1   ? std::to_string(date.month)
                       : run == 2 ? padded(date.month, 2)
                       : run == 3 ? std::string(englishMonths[date.month - 1], 3)
                                  : std::string(englishMonths[date.month - 1]);
                break;
            case 'y':
                // One or two letters give the year within its century; longer runs give the whole
                // year padded to the run's length, so year 5 under "yyyy" is "0005".
                out += run == 1   ? std::to_string(date.year % 100)
                       : run == 2 ? padded(date.year % 100, 2)
                                  : padded(date.year, run);
                break;
            case 'h':
                // On the twelve-hour clock both midnight and noon read 12. Runs longer than two
                // letters count as two, here and for H, m and s.
                out += padded(date.hour % 12 == 0 ? 12 : date.hour % 12, std::min<std::size_t>(run, 2));
                break;
            case 'H':
                out += padded(date.hour, std::min<std::size_t>(run, 2));
                break;
            case 'm':
                out += padded(date.minute, std::min<std::size_t>(run, 2));
                break;
            case 's':
                out += padded(date.second, std::min<std::size_t>(run, 2));
                break;
            case 't':
                out += run == 1 ? (date.hour < 12 ? "A" : "P") : (date.hour < 12 ? "AM" : "PM");
                break;
            case '\'':
            case '"': {
                // A quote that is not closed takes the rest of the pattern as plain text.
                const std::size_t close = pattern.find(c, i + 1);
                out += pattern.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
                i = close == std::string::npos ? pattern.size() : close + 1;
                continue;
            }
            case '\\':
                // A backslash at the very end writes nothing; `i` then passes the end of the
                // pattern, which the loop condition allows.
                if (i + 1 < pattern.size()) out += pattern[i + 1];
                i += 2;
                continue;
            default:
                out.append(run, c);
                break;
        }
        i += run;
    }
    return out;
}

}  // namespace

// --- attachment ---

fw::Attachment LocaleManager::attach(fw::Engine& engine, const fw::TextResources& resources) {
    // Both are kept as plain pointers, so they must stay alive until the function handed to the
    // attachment has cleared them. Clearing them leaves an already loaded table in use.
    engine_ = &engine;
    resources_ = &resources;
    return fw::Attachment([] {
        engine_ = nullptr;
        resources_ = nullptr;
    });
}

// Clearing localLanguageLoaded is what lets the next lookup load again. The attached engine and
// resources stay, and so does the stored language preference.
void LocaleManager::reset() {
    locale.reset();
    mile_separator = ",";
    decimal_separator = ".";
    isSimbolic = false;
    currentLanguage.clear();
    localLanguageLoaded = false;
    isInitialized = false;
    available_languages.clear();
}

void LocaleManager::info(std::string_view text) {
    if (engine_) engine_->log().info(text);
}

// Loads the text anew on each call and keeps no copy, so callers must hold the result while they
// use views into it. Without attached resources it fails the same way as an unreadable one.
std::optional<std::string> LocaleManager::fetchResource() {
    std::optional<std::string> text = resources_ ? resources_->load(resource_path) : std::nullopt;
    if (!text) info("failed to load locales");
    return text;
}

// --- loading ---

std::string LocaleManager::systemLanguageCode(std::string_view systemLanguage) {
    static const std::pair<const char*, const char*> codes[] = {
        {"English", "en"},
        {"Spanish", "es"},
        {"Basque", "es"},
        {"German", "de"},
        {"Portuguese", "pt-br"},
        {"French", "fr"},
        {"Italian", "it"},
        {"Polish", "pl"},
        {"ChineseTraditional", "tw"},
        {"Russian", "ru"},
        {"ChineseSimplified", "zh"},
        {"Japanese", "ja"},
        {"Vietnamese", "vi"},
        {"Czech", "cs"},
        {"Turkish", "tr"},
        {"Ukrainian", "uk"},
        {"Arabic", "ar"},
        {"Korean", "ko"},
        {"Catalan", "ca"},
    };
    // The match is exact, including case; a name not in the table, such as the "Unknown" used when
    // there is no window, gets the default language.
    for (const auto& [name, code] : codes)
        if (systemLanguage == name) return code;
    return default_locale;
}

void LocaleManager::readSeparators() {
    // A key missing from the table comes back as its own name. loadCurrentLocale relies on this:
    // the name is longer than one character, so its length check restores the plain separators.
    mile_separator = getLiteral("Thousands_separator");
    decimal_separator = getLiteral("Decimal_separator");
    isSimbolic = getLiteral("Symbolic_language") == "Y";
}

void LocaleManager::loadCurrentLocale() {
    if (localLanguageLoaded) return;
    // Set before any work, because readSeparators calls getLiteral, which calls back here while
    // nothing is initialised. Without the early flag a failed load would recurse without end.
    localLanguageLoaded = true;
    LoadLocaleHeaders();
    fw::PreferenceStore* store = engine_ ? engine_->preferences() : nullptr;
    // With no preference store this is empty, so the language is taken from the system.
    const std::string stored = store ? store->getString(languagePreference, "") : "";
    mile_separator = " ";
    decimal_separator = ".";
    isSimbolic = false;
    if (stored.empty()) {
        const fw::Window* window = engine_ ? engine_->window() : nullptr;
        loadLocale(systemLanguageCode(window ? window->systemLanguage() : "Unknown"));
        // The preference is written only once a table is in place. If the system's language has no
        // column, currentLanguage is still the default's code from the first pass of loadLocale,
        // and that is what gets stored.
        if (locale && !locale->empty()) {
            readSeparators();
            if (store) store->setString(languagePreference, currentLanguage);
        }
    } else {
        loadLocale(stored);
        readSeparators();
    }
    // A separator is at most one character here. Anything longer, such as the key's own name for a
    // missing row, puts the neutral set back.
    if (textLength(mile_separator) >= 2) {
        mile_separator = " ";
        decimal_separator = ".";
        isSimbolic = false;
    }
}

// Does not touch the separators; loadCurrentLocale reads them after this returns.
void LocaleManager::loadLocale(const std::string& locale_name) {
    info("Loading locale " + locale_name);
    const std::optional<std::string> text = fetchResource();
    if (!text) return;
    const bool english = locale_name == default_locale;
    // Fills the table with the default language first, so texts the wanted language lacks still
    // show something. The nested call is for the default itself, so it goes no deeper. If the
    // wanted column is then missing, the default's table and language code remain in force.
    if (!english) loadLocale(default_locale);
    if (!loadTSVLocale(locale_name, *text, !english)) {
        info("loadTSVLocale failed");
        return;
    }
    currentLanguage = lower(locale_name);
    isInitialized = true;
}

// The first line names the columns and each later one holds a key and its texts. A plain load
// replaces the table; an additive one overwrites entries in the table already there.
bool LocaleManager::loadTSVLocale(const std::string& locale_name, std::string_view text, bool additive) {
    const std::vector<std::string_view> lines = split(text, '\n');
    info("Loading locale " + locale_name + " additive = " + (additive ? "True" : "False"));
    const std::vector<std::string_view> header = split(trimHeader(lines[0]), '\t');
    const std::string wanted = lower(locale_name);
    std::optional<std::size_t> keyColumn, languageColumn;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string name = lower(header[i]);
        if (name == "key")
            keyColumn = i;
        else if (name == wanted)
            languageColumn = i;
    }
    // Checked before the table is touched, so a language without a column leaves the current texts
    // as they were.
    if (!keyColumn || !languageColumn) return false;
    if (!additive || !locale) locale.emplace();
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const std::string_view line = trimRow(lines[l]);
        if (line.empty()) continue;
        const std::vector<std::string_view> cells = split(line, '\t');
        // Rows too short to reach the key column, or with an empty key, are skipped.
        if (*keyColumn >= cells.size() || cells[*keyColumn].empty()) continue;
        const std::string key(cells[*keyColumn]);
        // Trailing empty cells may have been dropped by an editor: a missing cell is an empty one.
        const std::string_view cell =
            *languageColumn < cells.size() ? cells[*languageColumn] : std::string_view{};
        if (additive) {
            // An empty translation keeps the text already in the table. The two characters \n in a
            // cell become a real line break, and a key given twice takes its last non-empty text.
            if (!cell.empty()) (*locale)[key] = replaceAll(std::string(cell), "\\n", "\n");
        } else {
            // try_emplace keeps the first row of a repeated key. Empty cells are stored too, so
            // the key counts as existing.
            locale->try_emplace(key, replaceAll(std::string(cell), "\\n", "\n"));
        }
    }
    return true;
}

// Pairs each language code in the first line with the display name below it in the second. The old
// list is cleared only after the text has loaded, so a failure keeps it.
void LocaleManager::LoadLocaleHeaders() {
    const std::optional<std::string> text = fetchResource();
    if (!text) return;
    available_languages.clear();
    const std::vector<std::string_view> lines = split(*text, '\n');
    const std::vector<std::string_view> codes = split(trimHeader(lines[0]), '\t');
    const std::vector<std::string_view> names =
        lines.size() > 1 ? split(trimHeader(lines[1]), '\t') : std::vector<std::string_view>{};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string code = lower(codes[i]);
        if (code == "key" || code == "version") continue;
        // A code given twice keeps its first column.
        if (std::any_of(available_languages.begin(), available_languages.end(),
                        [&](const auto& entry) { return entry.first == code; }))
            continue;
        available_languages.emplace_back(code, std::string(trimWhiteSpace(i < names.size() ? names[i] : "")));
    }
}

// Reads a table from a path on disk instead of the attached resources and changes no shared state.
// The result is the second cell of the first Language_name row, or nothing if the file cannot be
// read or has no such row.
std::optional<std::string> LocaleManager::loadTSVLocaleHeader(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::string text;
    try {
        text = fw::SafeFile::read(path, fw::TextResources::largestText);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    const std::vector<std::string_view> lines = split(text, '\n');
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const std::vector<std::string_view> cells = split(trimRow(lines[l]), '\t');
        if (cells.size() >= 2 && !cells[0].empty() && !cells[1].empty() && cells[0] == "Language_name")
            return std::string(cells[1]);
    }
    return std::nullopt;
}

std::string LocaleManager::GetLocalesCredits() {
    const std::optional<std::string> text = fetchResource();
    if (!text) return "";
    const std::vector<std::string_view> lines = split(*text, '\n');
    const std::vector<std::string_view> header = split(trimHeader(lines[0]), '\t');
    std::optional<std::size_t> keyColumn;
    for (std::size_t i = 0; i < header.size(); ++i)
        if (lower(header[i]) == "key") keyColumn = i;
    if (!keyColumn || lines.size() < 2) return "";
    std::optional<std::vector<std::string_view>> names, credits;
    // The two rows may come in either order; the scan stops once both are found.
    for (std::size_t l = 1; l < lines.size() && !(names && credits); ++l) {
        std::vector<std::string_view> cells = split(trimRow(lines[l]), '\t');
        if (*keyColumn >= cells.size() || cells[*keyColumn].empty()) continue;
        if (cells[*keyColumn] == "Language_name")
            names = std::move(cells);
        else if (cells[*keyColumn] == "Credits")
            credits = std::move(cells);
    }
    if (!names || !credits) return "";
    const auto cell = [](const std::vector<std::string_view>& row, std::size_t j) {
        // Rows can be shorter than the header, so a missing cell counts as empty.
        return j < row.size() ? std::string(row[j]) : std::string();
    };
    std::string out;
    for (std::size_t j = 0; j < header.size(); ++j) {
        // Passes over the columns that hold no language. Each other column gives one line, credits
        // first and the language's name in brackets.
        if (j == *keyColumn || header[j] == "DESCRIPTION" || header[j] == "VERSION") continue;
        out += cell(*credits, j) + " (" + cell(*names, j) + ")\n";
    }
    return out;
}

std::string LocaleManager::unsuportedLocale(const std::string&) {
    return default_locale;
}

// --- lookups ---

std::string LocaleManager::getLiteral(std::string_view key) {
    return getLiteral(key, Labels{});
}

std::string LocaleManager::getLiteral(std::string_view key, const std::string& lab1,
                                      const std::string& val1) {
    return getLiteral(key, Labels{{lab1, val1}});
}

std::string LocaleManager::getLiteral(std::string_view key, const std::string& lab1, const std::string& val1,
                                      const std::string& lab2, const std::string& val2) {
    return getLiteral(key, Labels{{lab1, val1}, {lab2, val2}});
}

// Returns the key itself when there is no table or no entry, so callers get something to show in
// any case. With a label "n" of value "5", the text "Buy [n]" becomes "Buy 5".
std::string LocaleManager::getLiteral(std::string_view key, const Labels& labels) {
    if (!isInitialized) loadCurrentLocale();
    if (!locale || locale->empty()) loadCurrentLocale();
    if (!locale) return std::string(key);
    const auto found = locale->find(std::string(key));
    if (found == locale->end()) return std::string(key);
    std::string text = found->second;
    // Labels are applied in order to the result so far, so a later one also replaces its mark
    // inside an earlier value. `text` is a copy, and the table's entry keeps its marks.
    for (const auto& [name, value] : labels) text = replaceAll(std::move(text), "[" + name + "]", value);
    return text;
}

// Tells a missing key apart from a present one, which getLiteral's result alone cannot do.
bool LocaleManager::existsLiteral(std::string_view key) {
    if (!isInitialized) loadCurrentLocale();
    return locale && locale->count(std::string(key)) > 0;
}

// --- numbers ---

std::string LocaleManager::groupThousands(std::string_view digits) {
    // Cut into whole UTF-8 characters so that a separator cannot land inside one.
    std::vector<std::string_view> characters;
    for (std::size_t i = 0; i < digits.size();) {
        const std::size_t start = i;
        fw::readUtf8(digits, i);
        characters.push_back(digits.substr(start, i - start));
    }
    std::string out;
    std::size_t placed = 0;
    for (auto it = characters.rbegin(); it != characters.rend(); ++it, ++placed) {
        // Counts from the right and puts a separator after each three characters, except just
        // before a minus sign: with a comma, "-123456" becomes "-123,456" and not "-,123,456".
        if (placed > 0 && placed % 3 == 0 && *it != "-") out.insert(0, mile_separator);
        out.insert(0, *it);
    }
    return out;
}

std::string LocaleManager::formatNumber(float number, int decimals) {
    // Negative decimals are none; more than 99 is more than any float has.
    decimals = std::clamp(decimals, 0, 99);
    // With no decimals the number is floored, not rounded: 1.9 reads 1 and -1.5 reads -2. With
    // decimals, fixedText rounds half away from zero.
    const std::string text = fixedText(decimals == 0 ? std::floor(number) : number, decimals);
    // NaN and the infinities are words, and grouping would put separators between their letters.
    if (!std::isfinite(number)) return text;
    const std::size_t cut = text.find_first_of(".,");
    if (cut == std::string::npos) return groupThousands(text);
    const std::size_t next = text.find_first_of(".,", cut + 1);
    // Only the whole part is grouped, and the point from fixedText gives way to the language's
    // separator: 1234.5 with 2 decimals becomes "1,234.50" with a comma and a point set.
    return groupThousands(std::string_view(text).substr(0, cut)) + decimal_separator +
           text.substr(cut + 1, next == std::string::npos ? std::string::npos : next - cut - 1);
}

std::string LocaleManager::formatNumber(std::int64_t number) {
    return groupThousands(std::to_string(number));
}

std::string LocaleManager::formatNumber(std::string_view num) {
    return groupThousands(num);
}

std::string LocaleManager::formatMoney(float number) {
    return "$" + formatNumber(number, 2);
}

std::string LocaleManager::formatMoneyShort(float number) {
    return "$" + formatNumberShort(number, 0);
}

std::string LocaleManager::formatMoneyShortDecimals(float number, int decimals) {
    return "$" + formatNumberShort(number, decimals);
}

std::string LocaleManager::formatMoneyShortDigits(float number, int decimals, int digits) {
    return "$" + formatNumberShortDigits(number, decimals, digits);
}

// Exactly 1000 stays in full, while a million and a billion already take their suffix. Negative
// numbers fail every test and are written unshortened, unlike in formatNumberShortDigits.
std::string LocaleManager::formatNumberShort(float num, int decimals) {
    std::string suffix;
    if (num >= 1000000000.0f) {
        num /= 1000000000.0f;
        suffix = "B";
    } else if (num >= 1000000.0f) {
        num /= 1000000.0f;
        suffix = "M";
    } else if (num > 1000.0f) {
        num /= 1000.0f;
        suffix = "K";
    }
    // From 100 upwards the decimals are dropped and the value floored, so 250900 reads "250K",
    // while 1500 with 1 decimal keeps "1.5K" with a point as separator.
    return formatNumber(num, num >= 100.0f ? 0 : decimals) + suffix;
}

// Shortens by magnitude, then gives up decimals one by one until the text, sign and suffix
// included, fits `digits` characters. It can still come out longer once no decimals are left.
std::string LocaleManager::formatNumberShortDigits(float num, int decimals, int digits) {
    float a = std::fabs(num);
    std::string suffix;
    int d = decimals;
    if (a >= 1000000000.0f) {
        suffix = "B";
        a /= 1000000000.0f;
    } else if (a >= 1000000.0f) {
        suffix = "M";
        a /= 1000000.0f;
    } else if (a > 1000.0f) {
        suffix = "K";
        a /= 1000.0f;
    }
    // A shortened number starts from at least 3 decimals, whatever was asked. For 1234567 in 5
    // characters, "1.235M" is one too long, so "1.23M" is returned.
    if (!suffix.empty()) d = std::max(decimals, 3);
    d = std::clamp(d, 0, 99);
    const bool negative = num < 0;
    std::string s = formatNumber(a, d);
    while (textLength(s) + suffix.size() + (negative ? 1 : 0) >
               static_cast<std::size_t>(std::max(digits, 0)) &&
           d > 0) {
        --d;
        s = formatNumber(a, d);
    }
    return (negative ? "-" : "") + s + suffix;
}

// Gives the fraction left after scaling to thousands or millions: 1250 scales to 1.25 and gives
// 0.25.
float LocaleManager::formatNumberShortDecimals(float num) {
    if (num >= 1000000.0f)
        num /= 1000000.0f;
    else if (num > 1000.0f)
        num /= 1000.0f;
    return num - std::floor(num);
}

std::string LocaleManager::formatNumberShortMHz(float num, int decimals) {
    // The input is in megahertz; from exactly 1000 on it is shown in gigahertz, so 2400 with 1
    // decimal reads "2.4 GHz" with a point as separator.
    if (num >= 1000.0f) return formatNumber(num / 1000.0f, decimals) + " GHz";
    return formatNumber(num, decimals) + " MHz";
}

// --- times and dates ---

std::string LocaleManager::formatTime(float time) {
    // `time` is in days, so 0.26 is 6.24 hours and shows as 6.2.
    const float hours = time * 24.0f;
    const float rounded = std::nearbyint(hours * 10.0f) / 10.0f;  // ties to even
    return floatText(rounded) + " " + getLiteral("_hora_short");
}

std::string LocaleManager::formatTimeLeft(float time) {
    constexpr std::int64_t limit = 1'000'000'000'000;  // hours: far beyond any time the game keeps
    const std::int64_t days = clampedFloor(time, limit);
    const float h = time * 24.0f;
    const std::int64_t hours = clampedFloor(h, limit) % 24;
    // `h` still holds the hours of whole days, but those are full hours and vanish in the
    // remainder by 60. For 1.75 days, h is 42, hours is 18, and the 1440 minutes left over give 0,
    // so the clock reads 18:00 after one day.
    const std::int64_t minutes = clampedFloor((h - static_cast<float>(hours)) * 60.0f, limit) % 60;
    std::string out;
    if (days >= 1) out = std::to_string(days) + " " + getLiteral("_dia_short") + " ";
    return out + twoDigits(hours) + ":" + twoDigits(minutes);
}

DateTime LocaleManager::getDateTime(float current_date) {
    // Day counts beyond the calendar (or not numbers at all) end at its edges.
    if (std::isnan(current_date)) current_date = 0;
    // Four million days is more than the calendar's whole span, so no reachable date is lost, and
    // the integer casts below stay in range.
    current_date = std::clamp(current_date, -4'000'000.0f, 4'000'000.0f);
    // Each part is cut toward zero, so all of them share the sign of the input. For -0.5 the days
    // are 0 and the hours -12, which clampedDate turns into noon of the day before the starting
    // date.
    const std::int64_t days = static_cast<std::int64_t>(current_date);  // toward zero
    const float hoursPart = (current_date - static_cast<float>(days)) * 24.0f;
    const std::int64_t hours = static_cast<std::int64_t>(hoursPart);
    const float minutesPart = (hoursPart - static_cast<float>(hours)) * 60.0f;
    const std::int64_t minutes = static_cast<std::int64_t>(minutesPart);
    const std::int64_t seconds =
        static_cast<std::int64_t>((minutesPart - static_cast<float>(minutes)) * 60.0f);
    return clampedDate(default_stating_date.daysSinceEpoch() + days, hours * 3600 + minutes * 60 + seconds);
}

std::string LocaleManager::formatDate(float current_date, const std::string& format) {
    const DateTime date = getDateTime(current_date);
    // The "default" form takes the month's name from the language table and a two-digit day; any
    // other format goes to customDate, whose names are English.
    if (format == "default") {
        return getLiteral(months[date.month - 1]) + " " + (date.day < 10 ? "0" : "") +
               std::to_string(date.day);
    }
    return customDate(date, format);
}

// Counts from the starting date: month 1 adds no months and `year` is a number of years to add, so
// (1, 0) is the starting date itself and (3, 2) lies two years and two months later.
DateTime LocaleManager::formatDate(int month, int year) {
    // Kept inside the calendar's ten thousand years.
    const std::int64_t monthsLater =
        std::clamp<std::int64_t>(static_cast<std::int64_t>(month) - 1, -130000, 130000);
    const std::int64_t yearsLater = std::clamp<std::int64_t>(year, -11000, 11000);
    const DateTime date = default_stating_date.addMonths(monthsLater).addYears(yearsLater);
    // The clamps above still allow years outside the calendar, so those results are moved to its
    // first or last moment.
    if (date.year < 1) return clampedDate(firstDay, 0);
    if (date.year > 9999) return clampedDate(lastDay, 86399);
    return date;
}

// Turns a date back into the day count that getDateTime reads, with the time of day as the
// fraction: a day and six hours after the start gives 1.25. The sum is made in double and narrowed
// to float only at the end.
float LocaleManager::DeFormatDate(const DateTime& current_date) {
    const double days =
        static_cast<double>(current_date.daysSinceEpoch() - default_stating_date.daysSinceEpoch()) +
        (current_date.secondOfDay() - default_stating_date.secondOfDay()) / 86400.0;
    return static_cast<float>(days);
}
