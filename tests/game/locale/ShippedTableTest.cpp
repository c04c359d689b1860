// The table the game ships, read by the game's own loader in every language.

#include "LocaleFixture.hpp"

#include <vector>

namespace {

const std::vector<std::string> kCodes = {"en", "es", "de", "pt-br", "fr", "it", "pl", "tw", "ru",
                                         "zh", "ja", "vi", "cs",    "tr", "uk", "ar", "ko", "ca"};

// Counts UTF-8 code points rather than bytes by skipping continuation bytes, which have the form
// 10xxxxxx. For the bytes C3 A9 (é), C3 & C0 is C0 and counts, A9 & C0 is 80 and does not, so the
// result is 1. Empty text gives 0.
std::size_t characters(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

class ShippedTable : public LocaleTest {
protected:
    ShippedTable() { texts.setRoots({FERROWICK_ASSET_DIR}); }
};

}  // namespace

TEST_F(ShippedTable, OffersTheEighteenLanguagesInOrder) {
    LocaleManager::LoadLocaleHeaders();
    // Fatal on a mismatch, because the loop below indexes the loaded list by positions in kCodes
    // and would read past the end of a shorter one.
    ASSERT_EQ(LocaleManager::available_languages.size(), kCodes.size());
    for (std::size_t i = 0; i < kCodes.size(); ++i) {
        EXPECT_EQ(LocaleManager::available_languages[i].first, kCodes[i]);
        EXPECT_FALSE(LocaleManager::available_languages[i].second.empty()) << kCodes[i];
    }
    // One credits line per language, each ending with the language's own name.
    const std::string credits = LocaleManager::GetLocalesCredits();
    EXPECT_EQ(std::count(credits.begin(), credits.end(), '\n'), static_cast<long>(kCodes.size()));
    // The newline in the searched text ties the name to the end of its line, so a name in the
    // middle of a line does not match.
    for (const auto& [code, name] : LocaleManager::available_languages)
        EXPECT_NE(credits.find("(" + name + ")\n"), std::string::npos) << code;
}

TEST_F(ShippedTable, EveryLanguageLoadsWithSeparatorsOfOneCharacter) {
    for (const std::string& code : kCodes) {
        SCOPED_TRACE(code);
        // LocaleManager's state is static and outlasts a pass of this loop. The preference has to
        // be set before the load, which takes its language from it.
        LocaleManager::reset();
        prefs.setString("LANGUAGE", code);
        LocaleManager::loadCurrentLocale();
        EXPECT_EQ(LocaleManager::currentLanguage, code);
        EXPECT_FALSE(logged("loadTSVLocale failed"));
        EXPECT_EQ(characters(LocaleManager::mile_separator), 1u);
        EXPECT_EQ(characters(LocaleManager::decimal_separator), 1u);
        EXPECT_NE(LocaleManager::mile_separator, LocaleManager::decimal_separator);
        const bool symbols = code == "tw" || code == "zh" || code == "ja" || code == "ko";
        EXPECT_EQ(LocaleManager::isSimbolic, symbols);
        // The month and time words the formatting reads are there, and translated away from English.
        EXPECT_TRUE(LocaleManager::existsLiteral("_dia_short"));
        EXPECT_TRUE(LocaleManager::existsLiteral("DICIEMBRE"));
        if (code != "en") {
            EXPECT_NE(LocaleManager::getLiteral("NAME_WORLD_1"), "Industrial Era");
        }
        // Emptied so that a failure logged for this language is not reported again under the next
        // code.
        engine.log().clear();
    }
}
