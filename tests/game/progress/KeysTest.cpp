/*
 * Checks the registry that remembers which preference keys exist and what type each has, so that
 * their values can be listed and carried to another store. It lives in memory in Keys::keys, is
 * mirrored in the store under "Keys List" and is read back on first use. Two text forms are in
 * play: the list holds keys and type numbers alone, while the SerializePrefs text holds the values
 * as well.
 */
#include "game/progress/Keys.hpp"

#include "ProgressFixture.hpp"

namespace {

class KeysTest : public ProgressFixture {
protected:
    // The fallback "(absent)" keeps a list that is not stored apart from one stored as empty text.
    std::string keyList() { return store->getString("Keys List", "(absent)"); }
};

TEST_F(KeysTest, SettingRegistersTheKeyAndItsType) {
    Keys::SetInt("a", 5);
    EXPECT_EQ(keyList(), "a;0");
    EXPECT_EQ(store->getInt("a"), 5);
    Keys::SetFloat("f", 0.1f);
    Keys::SetString("name", "Jo");
    // Type numbers are 0 for int, 1 for float and 2 for string. The list joins key and type with
    // semicolons; SerializePrefs puts the value between them, so a;0 becomes a|5|0.
    EXPECT_EQ(keyList(), "a;0;f;1;name;2");
    EXPECT_EQ(store->getFloat("f"), 0.1f);
    EXPECT_EQ(Keys::SerializePrefs(), "a|5|0;f|0.1|1;name|Jo|2");

    // A getter of another type keeps the registered type.
    EXPECT_EQ(Keys::GetString("a"), "");
    EXPECT_EQ(Keys::keys.find("a")->type, Keys::Type::Int);
    // Storing the list again shows that the mismatched read above did not alter the type that gets
    // written.
    Keys::StoreKeys();
    EXPECT_EQ(keyList(), "a;0;f;1;name;2");
}

TEST_F(KeysTest, DeletingTheLastKeyLeavesTheStoredList) {
    Keys::SetInt("a", 1);
    Keys::SetString("b", "x");
    Keys::DeleteKey("b");
    EXPECT_EQ(keyList(), "a;0");
    EXPECT_FALSE(store->hasKey("b"));
    Keys::DeleteKey("a");
    EXPECT_TRUE(Keys::keys.empty());
    // The list is not rewritten when the registry becomes empty, so the text from the previous
    // deletion stays.
    EXPECT_EQ(keyList(), "a;0");
    // Deleting a key never registered registers it as an empty text.
    Keys::DeleteKey("ghost");
    EXPECT_EQ(Keys::keys.find("ghost")->type, Keys::Type::String);
    EXPECT_EQ(keyList(), "ghost;2");
    EXPECT_TRUE(Keys::HasKey("Keys List"));
    Keys::DeleteAll();
    EXPECT_FALSE(Keys::HasKey("Keys List"));
    EXPECT_EQ(Keys::SerializePrefs(), "");
}

TEST_F(KeysTest, TheStoredListIsReadOnFirstUse) {
    store->setString("Keys List", "hiscore;0;name;2;vol;1");
    store->setInt("hiscore", 7);
    store->setString("name", "x");
    store->setFloat("vol", 0.5f);
    // The first getter call loads the stored list. Its three keys therefore come first, and the
    // key asked for is registered behind them with its fallback 3.
    EXPECT_EQ(Keys::GetInt("other", 3), 3);
    EXPECT_TRUE(Keys::keys_loaded);
    EXPECT_EQ(Keys::SerializePrefs(), "hiscore|7|0;name|x|2;vol|0.5|1;other|3|0");

    // The list is read once. Without the reset, the changed text below would not be looked at.
    Keys::reset();
    store->setString("Keys List", "a;0;b");
    EXPECT_THROW(Keys::GetInt("x"), std::invalid_argument);
    Keys::reset();
    store->setString("Keys List", "a;zero");
    EXPECT_THROW(Keys::LoadKeys(), std::invalid_argument);
}

TEST_F(KeysTest, AStoredListThatBreaksOffKeepsThePairsBeforeTheBreak) {
    // An odd part count, a type that is no type number and one outside the three types: each is an
    // error at the pair it is in, and the pairs before it are registered with their values.
    for (const char* list : {"a;0;b;2;c", "a;0;b;2;c;zero", "a;0;b;2;c;3", "a;0;b;2;c;-1"}) {
        SCOPED_TRACE(list);
        Keys::reset();
        store->deleteAll();
        store->setString("Keys List", list);
        store->setInt("a", 5);
        store->setString("b", "x");
        // c has a value in the store, so its absence from the result is due to the list and not to
        // a missing value.
        store->setInt("c", 9);
        EXPECT_THROW(Keys::LoadKeys(), std::invalid_argument);
        EXPECT_EQ(Keys::SerializePrefs(), "a|5|0;b|x|2");
        EXPECT_EQ(store->getString("Keys List"), list) << "reading never rewrites the list";
    }
}

TEST_F(KeysTest, TheRegistryCarriesToAnotherStore) {
    Keys::SetInt("hiscore", -12);
    Keys::SetFloat("vol", 0.25f);
    Keys::SetString("name", "Jos\xC3\xA9");
    std::string serial = Keys::SerializePrefs();

    // With both store and registry emptied, the serialised text is the only source for the checks
    // below.
    store->deleteAll();
    Keys::reset();
    Keys::ParsePrefs(serial, true);
    EXPECT_EQ(store->getInt("hiscore"), -12);
    EXPECT_EQ(store->getFloat("vol"), 0.25f);
    EXPECT_EQ(store->getString("name"), "Jos\xC3\xA9");
    EXPECT_EQ(Keys::SerializePrefs(), serial);
    Keys::ParsePrefs("", false);  // the empty registry's text
    EXPECT_EQ(Keys::SerializePrefs(), serial);
}

TEST_F(KeysTest, ParsingStopsAtTheFirstBadEntry) {
    for (const char* bad :
         {"a|1|0;b|2;c|3|0", "a|1|0;b|x|0;c|3|0", "a|1|0;b|1|7;c|3|0", "a|1|0;b|2.5x|1;c|3|0"}) {
        SCOPED_TRACE(bad);
        store->deleteAll();
        Keys::reset();
        // In turn, b lacks a part, has a value that is no int, has a type outside 0 to 2 and has a
        // float with a letter behind it. Entries take effect one by one, so a is already stored
        // and c is not reached.
        EXPECT_THROW(Keys::ParsePrefs(bad, false), std::invalid_argument);
        EXPECT_EQ(store->getInt("a"), 1);
        EXPECT_FALSE(store->hasKey("c"));
    }
    // Exactly three parts are required: two or four give nothing, while an empty value between the
    // bars is accepted.
    EXPECT_FALSE(Keys::Key::deserialize("a|b").has_value());
    EXPECT_FALSE(Keys::Key::deserialize("a|b|0|d").has_value());
    EXPECT_EQ(Keys::Key::deserialize("a||2")->serialize(), "a||2");
}

}  // namespace
