/*
 * Checks that labels in a loaded scene show the text of the stored language, and that a language
 * change reaches the visible ones. The fixture adds a scene source and a table to the locale
 * fixture; a test stores a language, loads the scene, may switch language, and reads labels back
 * by object name. Letter case is tested apart, without an engine.
 */
#include "LocaleFixture.hpp"

#include "engine/render/RenderComponents.hpp"
#include "engine/render/TextLabel.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneFiles.hpp"
#include "game/services/LocaleTextReplacer.hpp"
#include "game/services/ServicesComponents.hpp"

#include <tuple>
#include <vector>

namespace {

// Built on the first call and then shared, so it outlives each fixture whose SceneFiles uses it.
fw::ComponentRegistry& labelRegistry() {
    static fw::ComponentRegistry registry = [] {
        fw::ComponentRegistry r;
        fw::registerRenderComponents(r);
        registerServicesComponents(r);
        return r;
    }();
    return registry;
}

class LabelTest : public LocaleTest {
protected:
    fw::SceneFiles files{std::filesystem::path(FERROWICK_TEST_DIR) / "fixtures", labelRegistry()};

    LabelTest() {
        engine.setSceneSource(&files);
        writeTable(kTable);
    }
    // Clears the scene while the scene source, window, preferences and locale attachment still
    // exist; the base destructor detaches them afterwards.
    ~LabelTest() override { engine.clear(); }

    std::string label(const char* name) {
        fw::GameObject* object = nullptr;
        engine.activeScene().forEachObject(true, [&](fw::GameObject& o) {
            if (o.name() == name) object = &o;
            return object == nullptr;
        });
        // A missing object gives a readable mismatch instead of a crash. An object that is found
        // must carry a TextLabel.
        return object ? object->getComponent<fw::TextLabel>()->text : "(no object " + std::string(name) + ")";
    }

    // What the language menu does on a choice.
    void changeLanguage(const std::string& code) {
        // The order matters: loading reads the stored code, and the refresh must find the new
        // table in place.
        prefs.setString("LANGUAGE", code);
        prefs.flush();
        LocaleManager::localLanguageLoaded = false;
        LocaleManager::loadCurrentLocale();
        LocaleTextReplacer::RefreshAll(engine);
    }
};

}  // namespace

TEST_F(LabelTest, LabelsShowTheirTranslationFromTheScene) {
    prefs.setString("LANGUAGE", "en");
    ASSERT_TRUE(engine.loadSceneNow("labels"));
    EXPECT_EQ(label("Title"), "~ Good Morning ~");
    EXPECT_EQ(label("Score"), "You got 12 stars in [time]");
    // HELLO is also a key, with the text "Hello", so seeing it unchanged shows that no lookup took
    // place.
    EXPECT_EQ(label("Plain"), "HELLO");
}

TEST_F(LabelTest, ALanguageChangeTranslatesAgainFromTheKey) {
    prefs.setString("LANGUAGE", "de");
    ASSERT_TRUE(engine.loadSceneNow("labels"));
    EXPECT_EQ(label("Title"), "~ Guten Morgen ~");
    changeLanguage("es");
    // Looking up the German text on show would find no such key, so this passes only if the label
    // kept its own.
    EXPECT_EQ(label("Title"), "~ Buenos Días ~");
    EXPECT_EQ(label("Score"), "Tienes 12 estrellas en [time]");
    changeLanguage("en");
    EXPECT_EQ(label("Title"), "~ Good Morning ~");
    EXPECT_EQ(label("Plain"), "HELLO");  // a label without the component keeps its text
    // A hidden label was never translated (it has not woken); it is left alone until it shows.
    EXPECT_EQ(label("Hidden"), "HELLO");
}

TEST_F(LabelTest, RefreshAllPassesOverHiddenLabels) {
    prefs.setString("LANGUAGE", "de");
    ASSERT_TRUE(engine.loadSceneNow("labels"));
    fw::GameObject* title = engine.find("Title");
    ASSERT_NE(title, nullptr);
    // Unlike Hidden, this label has already been translated, so it keeps its German text while it
    // is off.
    title->setActive(false);
    changeLanguage("es");
    EXPECT_EQ(label("Title"), "~ Guten Morgen ~");
    title->setActive(true);
    LocaleTextReplacer::RefreshAll(engine);
    EXPECT_EQ(label("Title"), "~ Buenos Días ~");
}

TEST(LetterCase, FormatsFollowTheUnicodeCaseRules) {
    // Capitalize starts a word after a space or hyphen but not after an apostrophe, and lowers the
    // other letters: wORLD becomes World. An unknown format value leaves the text as it is.
    const std::vector<std::tuple<const char*, TextFormat, const char*>> cases = {
        {"buenos días", TextFormat::UpperCase, "BUENOS DÍAS"},
        {"ПРИВЕТ Мир", TextFormat::LowerCase, "привет мир"},
        {"çok GÜZEL", TextFormat::UpperCase, "ÇOK GÜZEL"},
        {"hello wORLD of trains", TextFormat::Capitalize, "Hello World Of Trains"},
        {"don't stop-now", TextFormat::Capitalize, "Don't Stop-Now"},
        {"τρένο ΝΈΟ", TextFormat::Capitalize, "Τρένο Νέο"},
        {"éCOLE ÉTÉ", TextFormat::UpperCaseFirst, "École été"},
        {"", TextFormat::UpperCaseFirst, ""},
        {"MiXeD", TextFormat::Normal, "MiXeD"},
        {"日本語の列車", TextFormat::UpperCase, "日本語の列車"},
        {"MiXeD", static_cast<TextFormat>(9), "MiXeD"},
    };
    for (const auto& [text, format, expected] : cases)
        EXPECT_EQ(LocaleTextReplacer::applyFormat(text, format), expected) << text;
}
