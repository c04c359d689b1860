#include "LocaleFixture.hpp"

#include "engine/platform/SystemLanguage.hpp"

#include <cstdlib>
#include <optional>
#include <vector>

namespace {

struct LookupCase {
    const char* language;  // stored under "LANGUAGE"
    const char* key;
    LocaleManager::Labels labels;
    const char* expected;
};

}  // namespace

TEST_F(LocaleTest, LookupsFollowTheTableRules) {
    const std::vector<LookupCase> cases = {
        // English under every language: an empty Spanish cell shows the English text.
        {"es", "HELLO", {}, "Hello"},
        {"de", "HELLO", {}, "Hallo"},
        // An empty English cell is an empty text, not the key; a translation still lays over it.
        {"en", "EMPTY_EN", {}, ""},
        {"de", "EMPTY_EN", {}, ""},
        {"es", "EMPTY_EN", {}, "Vacío"},
        // Repeated rows: English keeps the first, a laid-over language its last non-empty one.
        {"en", "REPEATED", {}, "first"},
        {"es", "REPEATED", {}, "tercero"},
        {"de", "REPEATED", {}, "erste"},
        // Placeholders: filled by name, left as written when no value is given.
        {"en", "STARS", {{"stars", "3"}, {"time", "2:05"}}, "You got 3 stars in 2:05"},
        {"es", "STARS", {{"stars", "3"}}, "Tienes 3 estrellas en [time]"},
        {"de", "STARS", {{"time", "1:00"}, {"stars", "[time]"}}, "[time] Sterne in 1:00"},
        {"en", "STARS", {}, "You got [stars] stars in [time]"},
        // A key the table lacks comes back as it is, placeholders and all.
        {"es", "MISSING_[stars]", {{"stars", "3"}}, "MISSING_[stars]"},
        // "\n" in a cell is a line break.
        {"en", "TWO_LINES", {}, "Two\nLines"},
        {"es", "TWO_LINES", {}, "Dos\nlíneas"},
        // The display names row is an ordinary key; a stored code is matched case-insensitively.
        {"ES", "Language_name", {}, " Español\u00a0"},
        {"EN", "HELLO", {}, "Hello"},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.key);
        LocaleManager::reset();
        writeTable(kTable);
        start(c.language);
        EXPECT_EQ(LocaleManager::getLiteral(c.key, c.labels), c.expected);
    }
}

TEST_F(LocaleTest, TheEnglishColumnHeadedEnIsEnglishAndCodesAreStoredLowerCase) {
    writeTable(kTable);
    start("ES");
    EXPECT_EQ(LocaleManager::currentLanguage, "es");
    EXPECT_EQ(prefs.getString("LANGUAGE"), "ES");  // a stored choice is not rewritten
    LocaleManager::reset();
    LocaleManager::loadLocale("en");
    EXPECT_EQ(LocaleManager::currentLanguage, "en");
    EXPECT_EQ(LocaleManager::getLiteral("REPEATED"), "first");
    EXPECT_TRUE(logged("Loading locale en"));
    EXPECT_TRUE(logged("Loading locale en additive = False"));
}

TEST_F(LocaleTest, OtherLanguagesLoadOverAFreshEnglishTable) {
    writeTable(kTable);
    start("de");
    EXPECT_TRUE(logged("Loading locale de"));
    EXPECT_TRUE(logged("Loading locale en additive = False"));
    EXPECT_TRUE(logged("Loading locale de additive = True"));
    EXPECT_TRUE(LocaleManager::existsLiteral("GREETING"));
    EXPECT_FALSE(LocaleManager::existsLiteral("NOT_A_KEY"));
    // Rows without a key are skipped.
    EXPECT_FALSE(LocaleManager::existsLiteral(""));
    EXPECT_EQ(LocaleManager::mile_separator, ".");
    EXPECT_EQ(LocaleManager::decimal_separator, ",");
    EXPECT_FALSE(LocaleManager::isSimbolic);
    EXPECT_EQ(LocaleManager::formatNumber(1234.5f, 2), "1.234,50");
}

TEST_F(LocaleTest, TheLanguageListSkipsKeyAndVersionAndTrimsTheNames) {
    writeTable(kTable);
    LocaleManager::LoadLocaleHeaders();
    const LocaleManager::LanguageList expected = {{"en", "English"}, {"es", "Español"}, {"de", "Deutsch"}};
    EXPECT_EQ(LocaleManager::available_languages, expected);
    // Any other column is offered as a language.
    writeTable("key\ten\tDESCRIPTION\nLanguage_name\tEnglish\tnotes\n");
    LocaleManager::LoadLocaleHeaders();
    const LocaleManager::LanguageList withNotes = {{"en", "English"}, {"description", "notes"}};
    EXPECT_EQ(LocaleManager::available_languages, withNotes);
}

TEST_F(LocaleTest, AMissingTableLogsAndEveryLookupAnswersItsKey) {
    LocaleManager::formatNumber(1.0f, 0);  // formatting alone loads nothing
    EXPECT_TRUE(engine.log().lines().empty());
    EXPECT_EQ(LocaleManager::getLiteral("HELLO"), "HELLO");
    EXPECT_EQ(LocaleManager::getLiteral("STARS", "stars", "3"), "STARS");
    EXPECT_FALSE(LocaleManager::existsLiteral("HELLO"));
    EXPECT_TRUE(logged("failed to load locales"));
    EXPECT_TRUE(logged("Loading locale en"));
    EXPECT_FALSE(LocaleManager::locale.has_value());
    EXPECT_FALSE(LocaleManager::isInitialized);
    EXPECT_EQ(LocaleManager::mile_separator, " ");
    EXPECT_EQ(LocaleManager::decimal_separator, ".");
    EXPECT_FALSE(prefs.hasKey("LANGUAGE"));  // nothing was chosen
    EXPECT_EQ(LocaleManager::GetLocalesCredits(), "");
    // The first lookup tried once; later ones do not read the resource again.
    const std::size_t lines = engine.log().lines().size();
    EXPECT_EQ(LocaleManager::getLiteral("HELLO"), "HELLO");
    EXPECT_EQ(engine.log().lines().size(), lines);
}

TEST_F(LocaleTest, ADetachedManagerAnswersKeysAndStillFormats) {
    writeTable(kTable);
    attachment = {};  // the table is there, but the manager no longer knows where
    EXPECT_EQ(LocaleManager::getLiteral("HELLO"), "HELLO");
    EXPECT_TRUE(engine.log().lines().empty());
    EXPECT_EQ(LocaleManager::formatNumber(1234.5f, 2), "1 234.50");
}

TEST_F(LocaleTest, AMissingLanguageColumnKeepsEnglish) {
    writeTable(kTable);
    start("fr");
    EXPECT_TRUE(logged("loadTSVLocale failed"));
    EXPECT_EQ(LocaleManager::currentLanguage, "en");
    EXPECT_EQ(LocaleManager::getLiteral("HELLO"), "Hello");
    EXPECT_EQ(prefs.getString("LANGUAGE"), "fr");
}

TEST_F(LocaleTest, ADeviceLanguageTheTableLacksIsStoredAsEnglish) {
    writeTable(kTable);
    window.setSystemLanguage("Korean");
    start("");
    EXPECT_TRUE(logged("Loading locale ko"));
    EXPECT_TRUE(logged("loadTSVLocale failed"));
    EXPECT_EQ(prefs.getString("LANGUAGE"), "en");
}

TEST_F(LocaleTest, AMissingKeyColumnLeavesNoTable) {
    writeTable("code\ten\nHELLO\tHello\n");
    start("en");
    EXPECT_TRUE(logged("loadTSVLocale failed"));
    EXPECT_FALSE(LocaleManager::locale.has_value());
    EXPECT_EQ(LocaleManager::getLiteral("HELLO"), "HELLO");
}

TEST_F(LocaleTest, SeparatorsFallBackWhenTheTableCannotGiveThem) {
    // No separator keys: the key comes back, two characters or more, so the defaults hold.
    writeTable("KEY\ten\tfr\nLanguage_name\tEnglish\tFrançais\nSymbolic_language\tY\tY\n");
    start("fr");
    EXPECT_EQ(LocaleManager::mile_separator, " ");
    EXPECT_EQ(LocaleManager::decimal_separator, ".");
    EXPECT_FALSE(LocaleManager::isSimbolic);
    // One character is one even when it takes several bytes; a symbolic language is flagged.
    LocaleManager::reset();
    writeTable(
        "KEY\ten\tfr\nThousands_separator\t,\t\u202f\nDecimal_separator\t.\t,\nSymbolic_language\t\tY\n");
    LocaleManager::loadCurrentLocale();
    EXPECT_EQ(LocaleManager::mile_separator, "\u202f");
    EXPECT_TRUE(LocaleManager::isSimbolic);
    EXPECT_EQ(LocaleManager::formatNumber(static_cast<std::int64_t>(-1234567)), "-1\u202f234\u202f567");
}

TEST_F(LocaleTest, TheCreditsListEveryLanguageWithItsName) {
    writeTable(kTable);
    EXPECT_EQ(
        LocaleManager::GetLocalesCredits(),
        "Translated by us (English)\nTraducido por nosotros ( Español\u00a0)\nÜbersetzt von uns (Deutsch)\n");
    writeTable("KEY\ten\nLanguage_name\tEnglish\n");
    EXPECT_EQ(LocaleManager::GetLocalesCredits(), "");
}

TEST_F(LocaleTest, AOneLanguageFileNamesItsLanguage) {
    const std::filesystem::path file = folder / "fr.tsv";
    std::ofstream(file, std::ios::binary)
        << "KEY\tfr\nHELLO\tBonjour\nLanguage_name\r\nLanguage_name\tFrançais\r\n";
    EXPECT_EQ(LocaleManager::loadTSVLocaleHeader(file.string()), "Français");
    std::ofstream(file, std::ios::binary)
        << "Language_name\tFrançais\nHELLO\tBonjour\n";  // first line is the header
    EXPECT_EQ(LocaleManager::loadTSVLocaleHeader(file.string()), std::nullopt);
    EXPECT_EQ(LocaleManager::loadTSVLocaleHeader((folder / "absent.tsv").string()), std::nullopt);
}

TEST_F(LocaleTest, AnAdditivePassNeedsNoEarlierTable) {
    EXPECT_TRUE(LocaleManager::loadTSVLocale("es", "KEY\tes\nHELLO\tHola\n", true));
    EXPECT_EQ(LocaleManager::locale->at("HELLO"), "Hola");
    // A row with fewer cells than the language column needs counts as an empty cell.
    EXPECT_TRUE(LocaleManager::loadTSVLocale("de", "KEY\ten\tde\nSHORT\tShort\n", false));
    EXPECT_EQ(LocaleManager::locale->at("SHORT"), "");
    EXPECT_FALSE(LocaleManager::loadTSVLocale("de", "", false));
}

// --- the device's language ---

TEST(SystemLanguage, EveryDeviceLanguageHasItsCode) {
    const std::vector<std::pair<const char*, const char*>> cases = {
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
        {"Dutch", "en"},
        {"Unknown", "en"},
        {"spanish", "en"},
    };
    const auto& platformNames = fw::systemLanguageNames();
    for (const auto& [name, code] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LocaleManager::systemLanguageCode(name), code);
        // Every name the game knows is one the platform layer can report.
        if (std::string(code) != "en" || std::string(name) == "English") {
            EXPECT_NE(std::find(platformNames.begin(), platformNames.end(), name), platformNames.end());
        }
    }
}

TEST(SystemLanguage, PlatformLocalesGiveTheirLanguageNames) {
    const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
        {"en", "US", "English"},
        {"EN", "gb", "English"},
        {"es", "MX", "Spanish"},
        {"eu", "ES", "Basque"},
        {"pt", "BR", "Portuguese"},
        {"pt", "PT", "Portuguese"},
        {"zh", "TW", "ChineseTraditional"},
        {"zh", "HK", "ChineseTraditional"},
        {"zh", "CN", "ChineseSimplified"},
        {"zh", "", "ChineseSimplified"},
        {"ca", "ES", "Catalan"},
        {"uk", "UA", "Ukrainian"},
        {"nl", "NL", "Dutch"},
        {"xx", "", "Unknown"},
        {"", "", "Unknown"},
    };
    for (const auto& [language, country, name] : cases)
        EXPECT_EQ(fw::systemLanguageName(language, country), name) << language << "_" << country;
}

// The table of device languages through the game's own path: no stored choice, the headless
// window reports the language, the first lookup chooses, loads and stores the code.
TEST_F(LocaleTest, TheFirstStartChoosesTheDeviceLanguageAndStoresIt) {
    const char* const codes[] = {"en", "es", "de", "pt-br", "fr", "it", "pl", "tw", "ru",
                                 "zh", "ja", "vi", "cs",    "tr", "uk", "ar", "ko", "ca"};
    std::string header = "KEY", row = "WHICH";
    for (const char* code : codes) header += std::string("\t") + code, row += std::string("\tcolumn ") + code;
    writeTable(header + "\n" + row + "\n");
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Spanish", "es"},           {"Basque", "es"}, {"Portuguese", "pt-br"}, {"ChineseTraditional", "tw"},
        {"ChineseSimplified", "zh"}, {"Arabic", "ar"}, {"Catalan", "ca"},       {"Dutch", "en"},
        {"Unknown", "en"},
    };
    for (const auto& [name, code] : cases) {
        SCOPED_TRACE(name);
        LocaleManager::reset();
        prefs.deleteKey("LANGUAGE");
        window.setSystemLanguage(name);
        EXPECT_EQ(LocaleManager::getLiteral("WHICH"), std::string("column ") + code);
        EXPECT_EQ(prefs.getString("LANGUAGE"), code);
        // A later start keeps the stored choice whatever the device says.
        LocaleManager::reset();
        window.setSystemLanguage("Japanese");
        EXPECT_EQ(LocaleManager::getLiteral("WHICH"), std::string("column ") + code);
    }
}

// What the window reports: on Linux SDL reads LANG (then LANGUAGE) from the environment.
TEST(SystemLanguage, TheDesktopReportsTheUsersLocale) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"pt_BR.UTF-8", "Portuguese"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"eu_ES", "Basque"},
        {"C", "Unknown"},
    };
    const char* const variables[] = {"LANGUAGE", "LANG"};
    std::vector<std::optional<std::string>> saved;
    for (const char* v : variables) {
        const char* value = std::getenv(v);
        saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        unsetenv(v);
    }
    for (const auto& [setting, name] : cases) {
        setenv("LANG", setting, 1);
        EXPECT_EQ(fw::querySystemLanguage(), name) << setting;
    }
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i])
            setenv(variables[i], saved[i]->c_str(), 1);
        else
            unsetenv(variables[i]);
    }
}

namespace {

TEST_F(LocaleTest, ATableSavedWithAByteOrderMarkReadsAsWithout) {
    writeTable(std::string("\xEF\xBB\xBF") + kTable);
    start("es");
    EXPECT_EQ(LocaleManager::currentLanguage, "es");
    EXPECT_EQ(LocaleManager::getLiteral("GREETING"), "buenos días");
    EXPECT_FALSE(logged("loadTSVLocale failed"));
    LocaleManager::LoadLocaleHeaders();
    ASSERT_FALSE(LocaleManager::available_languages.empty());
    EXPECT_EQ(LocaleManager::available_languages.front().first, "en");
    EXPECT_EQ(LocaleManager::loadTSVLocaleHeader((folder / "resources" / "locales" / "locales.tsv").string()),
              "English");
}

}  // namespace
