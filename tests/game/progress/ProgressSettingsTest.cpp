/*
 * Checks that applying a settings object fills the class-wide fields used by the save file, the
 * cipher and the tracker. The fixture has already applied the shipped settings, so the first test
 * just reads the fields. The second applies spoiled and changed copies, then puts the shipped
 * values back because the fields are shared by the whole program.
 */
#include "game/progress/ProgressSettings.hpp"

#include "ProgressFixture.hpp"
#include "game/progress/EncDec.hpp"
#include "game/progress/PlayerPrefsEncrypted.hpp"

namespace {

class ProgressSettingsTest : public ProgressFixture {};

TEST_F(ProgressSettingsTest, TheShippedSettingsHoldTheDefaults) {
    EXPECT_EQ(GameServicesTrain::companyName, "Korvane Games");
    EXPECT_EQ(GameServicesTrain::productName, "Ferrowick");
    EXPECT_EQ(GameServicesTrain::PREFS_NAME, "VelmoraQuistSalt");
    EXPECT_EQ(EncDec::salt, "Qorbel Dastin");
    EXPECT_EQ(PlayerPrefsEncrypted::encryption_key.size(), 23u);
    EXPECT_EQ(Tracker::ANALYTICS_KEY.size(), 13u);
    EXPECT_FALSE(settings.text("banner_server").empty());
}

TEST_F(ProgressSettingsTest, ARequiredSettingMissingIsAnErrorAndChangesNothing) {
    for (const char* key : {"company", "product", "save_pass_phrase", "cipher_salt", "encryption_key"}) {
        SCOPED_TRACE(key);
        fw::Settings partial = settings;
        partial.set(key, "");
        // A valid change travels in the same copy as the missing setting. If values were stored
        // before all required ones had been checked, this one would show up in the tracker's key
        // below.
        partial.set("analytics_key", "changed");
        try {
            ProgressSettings::apply(partial);
            FAIL() << "no error";
        } catch (const std::runtime_error& e) {
            // The message has to name the setting, so that whoever edits the file knows which one
            // to fill in.
            EXPECT_NE(std::string(e.what()).find(key), std::string::npos);
        }
        EXPECT_EQ(Tracker::ANALYTICS_KEY, "UA-31415926-5");
    }
    fw::Settings other = settings;
    other.set("cipher_salt", "Another salt!");
    ProgressSettings::apply(other);
    EXPECT_EQ(EncDec::salt, "Another salt!");
    ProgressSettings::apply(settings);
}

}  // namespace
