#pragma once
// The game's one source of display text. Every text shown is looked up by key in the tab-separated
// table "locales/locales", which carries every language side by side: a header line of language
// codes (and the "KEY" column), a line of display names, then one line per key. English is loaded
// first and the chosen language is laid over it, so a key a translator left empty shows in English.
// Placeholders are written "[name]" and filled by the caller. Numbers, money, times and dates are
// formatted with the separators of the loaded language.
//
//   LocaleManager::getLiteral("NIVEL_NUMBER", "nivel", "7")   // "Level 7"
//   LocaleManager::formatNumber(1234.5f, 2)                   // "1,234.50"
//
// All of it is class-wide state, loaded on demand by the first lookup. At start-up the program
// attaches the engine (its log, its preference store for "LANGUAGE", its window for the device's
// language) and the text resources the table is read from. Unattached, there is no table and every
// lookup answers its key; the formatting still works with the default separators.

#include "engine/core/Attachment.hpp"
#include "game/services/DateTime.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fw {
class Engine;
class TextResources;
}  // namespace fw

class LocaleManager {
public:
    // Placeholder names and their values, filled in this order.
    using Labels = std::vector<std::pair<std::string, std::string>>;
    // Language codes and display names, in the table's column order.
    using LanguageList = std::vector<std::pair<std::string, std::string>>;

    static inline const std::string default_locale = "en";
    static inline std::optional<std::unordered_map<std::string, std::string>> locale;
    static inline std::string mile_separator = ",";
    static inline std::string decimal_separator = ".";
    static inline bool isSimbolic = false;
    static inline std::string currentLanguage;
    static inline bool localLanguageLoaded = false;
    static inline bool isInitialized = false;
    static inline LanguageList available_languages;
    static inline const DateTime default_stating_date{2005, 1, 1, 0, 0, 0};
    static inline const std::array<std::string, 12> months = {
        "ENERO", "FEBRERO", "MARZO",      "ABRIL",   "MAYO",      "JUNIO",
        "JULIO", "AGOSTO",  "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};

    // The resource every language is read from.
    static inline const std::string resource_path = "locales/locales";

    // Loads the stored language ("LANGUAGE"), else the device's, once per process; later calls do
    // nothing until `localLanguageLoaded` is cleared by a language change.
    static void loadCurrentLocale();

    // The translation of `key`, or `key` itself when the table lacks it (placeholders unfilled then).
    static std::string getLiteral(std::string_view key);
    static std::string getLiteral(std::string_view key, const std::string& lab1, const std::string& val1);
    static std::string getLiteral(std::string_view key, const std::string& lab1, const std::string& val1,
                                  const std::string& lab2, const std::string& val2);
    static std::string getLiteral(std::string_view key, const Labels& labels);
    static bool existsLiteral(std::string_view key);

    // One language over a fresh English table ("en" alone builds just the English one).
    static void loadLocale(const std::string& locale_name);
    // Reads the column of `locale_name` from the table's text: a fresh table when not `additive`,
    // else laid over the current one. False when the text has no key or no such language column.
    static bool loadTSVLocale(const std::string& locale_name, std::string_view text, bool additive);
    static void LoadLocaleHeaders();
    // The display name in a one-language file at `path` (its "Language_name" line), if any.
    static std::optional<std::string> loadTSVLocaleHeader(const std::string& path);
    // Every language's "Credits" text followed by its name in brackets, one line each.
    static std::string GetLocalesCredits();
    static std::string unsuportedLocale(const std::string& locale_name);

    // The locale code for a device language as the platform names it ("Spanish" -> "es"); "en" for
    // any language the table does not carry.
    static std::string systemLanguageCode(std::string_view systemLanguage);

    // --- numbers: thousands grouped by `mile_separator`, decimals after `decimal_separator` ---
    static std::string formatNumber(float number, int decimals);
    static std::string formatNumber(std::int64_t number);
    static std::string formatNumber(std::string_view num);
    static std::string formatMoney(float number);
    static std::string formatMoneyShort(float number);
    static std::string formatMoneyShortDecimals(float number, int decimals);
    static std::string formatMoneyShortDigits(float number, int decimals, int digits);
    // With "K", "M" or "B" for thousands, millions and billions.
    static std::string formatNumberShort(float num, int decimals);
    // As short as `digits` characters allow, giving up decimals first.
    static std::string formatNumberShortDigits(float num, int decimals, int digits);
    static float formatNumberShortDecimals(float num);
    static std::string formatNumberShortMHz(float num, int decimals);

    // --- times and dates; `time` and `current_date` are in days ---
    static std::string formatTime(float time);
    static std::string formatTimeLeft(float time);
    static DateTime getDateTime(float current_date);
    // "default": the month's name and the day in two digits; otherwise a custom date pattern
    // ("dd/MM/yyyy", "HH:mm", "MMMM d", quoted text in '...').
    static std::string formatDate(float current_date, const std::string& format);
    // The first of the month `month` - 1 months and `year` years after January 2005.
    static DateTime formatDate(int month, int year);
    static float DeFormatDate(const DateTime& current_date);

    // Detaches when destroyed; keep it alive no longer than the engine and resources it names.
    static fw::Attachment attach(fw::Engine& engine, const fw::TextResources& resources);

    // Back to the state of a process that has looked nothing up (tests; the game never does).
    static void reset();

private:
    static std::optional<std::string> fetchResource();
    static void info(std::string_view text);
    static void readSeparators();
    static std::string groupThousands(std::string_view digits);

    static inline fw::Engine* engine_ = nullptr;
    static inline const fw::TextResources* resources_ = nullptr;
};
