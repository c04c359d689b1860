/*
 * Checks a table of text preferences that stands in front of the engine's preference store.
 * Setting a value writes both; parsing a text or loading the save file fills the table alone;
 * reading asks the table first, then the store, then the caller's fallback. The fixture gives each
 * test an empty table attached to a new store, so a dump shows just what the test put there. The
 * later tests cover keys with a known range, whose stored values are pulled into it on reading and
 * reported in the log.
 */
#include "game/progress/PlayerPrefsCustom.hpp"

#include "ProgressFixture.hpp"

namespace {

class PlayerPrefsCustomTest : public ProgressFixture {};

TEST_F(PlayerPrefsCustomTest, ValuesGoToTheTableAndThroughToTheEngineStore) {
    PlayerPrefsCustom::SetString("a", "1");
    EXPECT_EQ(PlayerPrefsCustom::dump(), "a\t1\n");
    EXPECT_EQ(store->getString("a"), "1");
    PlayerPrefsCustom::SetInt("LevelComplete_0_1", 4);
    PlayerPrefsCustom::SetBool("flag", 1);
    EXPECT_EQ(PlayerPrefsCustom::dump(), "a\t1\nLevelComplete_0_1\t4\nflag\t1\n");
    EXPECT_EQ(store->getString("LevelComplete_0_1"), "4");

    // Parsing replaces the table instead of adding to it: three entries before, one after.
    PlayerPrefsCustom::parse("a\t1\n");
    EXPECT_EQ(PlayerPrefsCustom::prefs_data.size(), 1u);
    EXPECT_EQ(PlayerPrefsCustom::GetString("a"), "1");
}

TEST_F(PlayerPrefsCustomTest, ParseRules) {
    struct Case {
        const char* name;
        std::string data;
        std::string dump;
    };
    // The Unicode case is U+3000, a tab and U+00A0. Split at the tab it has a key and a value that
    // are not empty, so it is dropped only because the whole line counts as white space.
    const Case cases[] = {
        {"one entry", "a\t1\n", "a\t1\n"},
        {"no final line feed", "a\t1", "a\t1\n"},
        {"duplicate key keeps the first", "a\t1\nb\t2\na\t3\n", "a\t1\nb\t2\n"},
        {"empty value dropped", "a\t\nb\t2\n", "b\t2\n"},
        {"empty key dropped", "\t1\n", ""},
        {"no tab dropped", "a\n", ""},
        {"parts past the second ignored", "a\t1\t2\t3\n", "a\t1\n"},
        {"blank lines skipped", "\n  \n\t\na\t1\n\n", "a\t1\n"},
        {"Unicode blank line skipped", "\xE3\x80\x80\t\xC2\xA0\n", ""},
        {"pieces are not trimmed", " a\t1 \n", " a\t1 \n"},
        {"carriage return stays in the value", "a\t1\r\nb\t2\r\n", "a\t1\r\nb\t2\r\n"},
        {"non-ASCII kept", "name\tJos\xC3\xA9 \xE2\x82\xAC\n", "name\tJos\xC3\xA9 \xE2\x82\xAC\n"},
        {"empty text", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An entry from before must be gone after each parse, even of an empty text, so no
        // expected dump holds it.
        PlayerPrefsCustom::SetString("left over", "x");
        PlayerPrefsCustom::parse(c.data);
        EXPECT_EQ(PlayerPrefsCustom::dump(), c.dump);
    }
    // Parsed entries are not written to the engine's store.
    EXPECT_FALSE(store->hasKey("name"));
}

TEST_F(PlayerPrefsCustomTest, TheTableComesBeforeTheEngineStore) {
    // Set behind the table's back: the read finds it in the store without copying it into the
    // table, whose dump stays empty.
    store->setString("only_engine", "e");
    EXPECT_EQ(PlayerPrefsCustom::GetString("only_engine"), "e");
    EXPECT_EQ(PlayerPrefsCustom::GetString("absent", "fallback"), "fallback");
    EXPECT_EQ(PlayerPrefsCustom::dump(), "");

    PlayerPrefsCustom::SetString("a", "from file");
    PlayerPrefsCustom::SetString("b", "2");
    EXPECT_TRUE(GameServicesTrain::saveAppState());
    PlayerPrefsCustom::SetString("a", "newer");  // the engine's store now holds "newer"
    // Empties the table but leaves the store attached. The save file has the older "a" and the
    // store the newer one; once loaded, the table's copy hides the store's.
    PlayerPrefsCustom::reset();
    EXPECT_TRUE(GameServicesTrain::loadAppState());
    EXPECT_EQ(store->getString("a"), "newer");
    EXPECT_EQ(PlayerPrefsCustom::GetString("a"), "from file");
    EXPECT_EQ(PlayerPrefsCustom::GetString("only_engine"), "e");
    EXPECT_EQ(PlayerPrefsCustom::dump(), "a\tfrom file\nb\t2\n");
}

TEST_F(PlayerPrefsCustomTest, NumbersAndFlagsReadFromText) {
    struct Case {
        const char* text;
        std::optional<int> asInt;
        std::optional<bool> asBool;  // nothing: an error
    };
    // In these cases a flag is true exactly when the text starts with '1': "12" and "1x" are true,
    // "+7" is false. So "1x" is a valid flag although GetInt throws on it, and 2147483648, one
    // past the largest int, is an error as a number but a false flag.
    const Case cases[] = {
        {"12", 12, true}, {" -3 ", -3, false}, {"+7", 7, false},          {"1", 1, true}, {"10", 10, true},
        {"1x", {}, true}, {"abc", {}, false},  {"2147483648", {}, false}, {"", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store->setString("k", c.text);
        if (c.asInt) {
            EXPECT_EQ(PlayerPrefsCustom::GetInt("k"), *c.asInt);
        } else {
            EXPECT_THROW(PlayerPrefsCustom::GetInt("k"), std::invalid_argument);
        }
        if (c.asBool) {
            EXPECT_EQ(PlayerPrefsCustom::GetBool("k"), *c.asBool);
        } else {
            EXPECT_THROW(PlayerPrefsCustom::GetBool("k"), std::invalid_argument);
        }
    }
    EXPECT_EQ(PlayerPrefsCustom::GetInt("absent", 8), 8);
    EXPECT_TRUE(PlayerPrefsCustom::GetBool("absent", 1));
    EXPECT_FALSE(PlayerPrefsCustom::GetBool("absent", 0));
}

TEST_F(PlayerPrefsCustomTest, DeleteRemovesBothCopiesAndFreesTheSlot) {
    PlayerPrefsCustom::SetString("a", "1");
    PlayerPrefsCustom::SetString("b", "2");
    PlayerPrefsCustom::SetString("c", "3");
    PlayerPrefsCustom::DeleteKey("b");
    EXPECT_FALSE(store->hasKey("b"));
    // Had the store kept its copy, this read would fall through to it and give "2".
    EXPECT_EQ(PlayerPrefsCustom::GetString("b", "none"), "none");
    PlayerPrefsCustom::SetString("d", "4");
    // "d" takes the slot "b" left, so the dump's order is that of the slots and not of the calls.
    EXPECT_EQ(PlayerPrefsCustom::dump(), "a\t1\nd\t4\nc\t3\n");
    PlayerPrefsCustom::SetString("a", "5");  // replaced in place
    EXPECT_EQ(PlayerPrefsCustom::dump(), "a\t5\nd\t4\nc\t3\n");
}

TEST_F(PlayerPrefsCustomTest, SaveMakesValuesDurable) {
    PlayerPrefsCustom::SetInt("NumberSkipsLeft", 2);
    PlayerPrefsCustom::Save();
    // A second store on the same file, opened while the first is still open, sees only what Save
    // has already put there.
    fw::PreferenceStore second(folder / "preferences.sqlite", log);
    EXPECT_EQ(second.getString("NumberSkipsLeft"), "2");
}

TEST_F(PlayerPrefsCustomTest, UseWithoutAStoreIsAProgrammingError) {
    // An empty attachment takes the store away from the table. The failed SetString must leave no
    // entry behind, which the empty dump shows.
    attachment = {};
    EXPECT_FALSE(PlayerPrefsCustom::attached());
    EXPECT_THROW(PlayerPrefsCustom::SetString("a", "1"), std::logic_error);
    EXPECT_THROW(PlayerPrefsCustom::GetString("a"), std::logic_error);
    EXPECT_EQ(PlayerPrefsCustom::dump(), "");
}

}  // namespace

namespace {

class KnownKeysTest : public ProgressFixture {};

TEST_F(KnownKeysTest, AStoredValueOutsideItsKeysRangeIsReadAsTheNearestOneAndReportedOnce) {
    struct Case {
        const char* key;
        const char* stored;
        int fallback;
        int read;
    } cases[] = {
        {"LevelComplete_0_1", "99999999999999", 0, 4},  // past 32 bits
        {"LevelComplete_0_2", "1000000", 0, 4},
        {"LevelComplete_6_24", "-3", 0, 0},
        {"LevelComplete_1_5", "three", 0, 0},  // no number: the default
        {"LevelComplete_1_6", " 2 ", 0, 2},    // the stored form allows white space
        {"NumberSkipsLeft", "-99999999999999999999999", 3, 0},
        {"NumberSkipsLeft", "7", 3, 3},
        {"intents_left_level_demo1", "123456789", 8, 99999},
        {"total_tries", "-1", 0, 0},
        {"fallos", "2147483647", 0, 2147483647},
        {"GameAudio", "5", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        // Forgets which keys were reported. NumberSkipsLeft comes twice in the cases, and its
        // second report must not depend on the first.
        KnownKeys::reset();
        log.clear();
        PlayerPrefsCustom::SetString(c.key, c.stored);
        EXPECT_EQ(PlayerPrefsCustom::GetInt(c.key, c.fallback), c.read);
        // The same read again on purpose: the result is the same, but the log must not grow.
        EXPECT_EQ(PlayerPrefsCustom::GetInt(c.key, c.fallback), c.read);
        // These two texts are the ones read as they stand. "three" counts with the others, because
        // falling back to the default is reported too.
        const bool inRange = std::string(c.stored) == " 2 " || std::string(c.stored) == "2147483647";
        EXPECT_EQ(log.lines().size(), inRange ? 0u : 1u) << "reported once";
        if (!inRange) {
            EXPECT_TRUE(logged(fw::LogLevel::Warning, std::string("preference ") + c.key + " holds"));
        }
    }
    // Keys the game does not know keep the table's rule: a text that is no number is an error.
    PlayerPrefsCustom::SetString("someone_else", "99999999999999");
    EXPECT_THROW(PlayerPrefsCustom::GetInt("someone_else"), std::invalid_argument);
    // World 6 and level 24 are known above; world 7 and level 25 are past the end. "01" is refused
    // although 1 is in range, so a level has one spelling of its key.
    EXPECT_FALSE(KnownKeys::rangeOf("LevelComplete_7_1"));
    EXPECT_FALSE(KnownKeys::rangeOf("LevelComplete_0_25"));
    EXPECT_FALSE(KnownKeys::rangeOf("LevelComplete_0_01"));
}

TEST_F(KnownKeysTest, TheCatalogueNeverCountsMoreThanThreeStarsALevel) {
    // As the engine's store holds them: the table's text, or an integer another version stored.
    store->setString("LevelComplete_0_1", "99999999999999");
    store->setInt("LevelComplete_0_2", 1000000);
    store->setInt("LevelComplete_0_3", -7);
    store->setString("LevelComplete_0_4", "4");
    // The level index counts from 0 and the key's last number from 1, so index 0 reads
    // LevelComplete_0_1.
    EXPECT_EQ(LevelSelection::isLevelComplete(0, 0), 4);
    EXPECT_EQ(LevelSelection::isLevelComplete(0, 1), 4);
    EXPECT_EQ(LevelSelection::isLevelComplete(0, 2), 0);
    // The four levels read as 4, 4, 0 and 4. A 4 is worth three stars, so the sum is 3 + 3 + 0 + 3
    // = 9.
    EXPECT_EQ(LevelSelection::countEarnedStars(0), 9);
    EXPECT_TRUE(LevelSelection::isLevelUnlocked(0, 2));
    // Index 3 holds a 4 itself but stays locked, because the level before it, stored as -7, reads
    // as 0.
    EXPECT_FALSE(LevelSelection::isLevelUnlocked(0, 3));
    int reports = 0;
    for (const auto& line : log.lines())
        reports += line.text.find("which it cannot hold") != std::string::npos;
    // One report for each of the three values out of range, however often the calls above read
    // them; the stored "4" adds none.
    EXPECT_EQ(reports, 3);
}

}  // namespace
