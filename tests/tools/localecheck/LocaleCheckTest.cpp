/*
 * Checks the locale checker on text held in the tests themselves. Two tests give a C++ source and
 * a scene to the key finders and compare the keys and line numbers found. The table tests start
 * from a well-formed table built in memory, damage it through an edit callback or in its joined
 * text, and look for the expected message among the problems returned. Line numbers and cell
 * positions are written into the expectations, so a line added to a sample or a row added to the
 * table shifts them.
 */
#include "LocaleCheck.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace localecheck;

namespace {

// Shortens a use to key@line, so READY found at a.cpp:8 becomes READY@8. The number is what
// follows the last colon; the path is not compared.
std::vector<std::string> keysOf(const std::vector<KeyUse>& uses) {
    std::vector<std::string> keys;
    for (const KeyUse& u : uses) keys.push_back(u.key + "@" + u.where.substr(u.where.rfind(':') + 1));
    return keys;
}

// A well-formed table of eighteen languages; `edit` changes one thing in it.
std::string table(const std::function<void(std::vector<std::vector<std::string>>&)>& edit = nullptr) {
    std::vector<std::vector<std::string>> rows;
    rows.push_back({"KEY"});
    for (const std::string& l : languages) rows[0].push_back(l);
    const auto row = [&](const std::string& key, const std::string& text) {
        std::vector<std::string> r{key};
        for (const std::string& l : languages) r.push_back(text + " " + l);
        rows.push_back(r);
    };
    row("Language_name", "name");
    row("STARS", "[stars] stars of [total]");
    // The cell holds a backslash and the letter n, not a real line feed, which would split the row
    // in two.
    row("TWO_LINES", "one\\ntwo");
    row("0 - 1", "Level one");
    rows.push_back({"Thousands_separator"});
    // Every second language gets a lone no-break space, which would be reported as white space at
    // an end if this key were not exempt.
    for (std::size_t i = 0; i < languages.size(); ++i) rows.back().push_back(i % 2 ? "\u00a0" : ",");
    // Only English has a value; resize fills the other seventeen cells with empty strings, which
    // this key may have.
    rows.push_back({"Symbolic_language", "N"});
    rows.back().resize(languages.size() + 1);
    // The edit runs before the rows are joined, so it can change the number of cells as well as
    // their text.
    if (edit) edit(rows);
    std::string text;
    for (const auto& r : rows) {
        for (std::size_t c = 0; c < r.size(); ++c) text += (c ? "\t" : "") + r[c];
        text += "\n";
    }
    return text;
}

std::vector<std::string> problemsOf(const std::string& text) {
    std::vector<Problem> problems;
    readTable(text, "t.tsv", problems);
    std::vector<std::string> out;
    for (const Problem& p : problems) out.push_back(p.where + ": " + p.what);
    return out;
}

}  // namespace

TEST(LocaleCheckCode, FindsTheKeysTheCodeLooksUp) {
    // clang-format off
    const char* source = R"code(
#include "game/services/LocaleManager.hpp"  // getLiteral("NOT_A_CALL")
#define LABEL(x) getLiteral("IN_A_MACRO")
void f(const std::string& name) {
    // getLiteral("COMMENTED")
    /* getLiteral("ALSO_COMMENTED") */
    const long big = 1'000'000;
    draw(LocaleManager::getLiteral("READY"));
    draw(LocaleManager::getLiteral("NIVEL_" "NUMBER", "nivel", "7"));
    draw(LocaleManager::getLiteral(name));
    draw(LocaleManager::getLiteral(name + "_SUFFIX"));
    log("getLiteral(\"IN_A_STRING\")");
    log(R"(getLiteral("IN_A_RAW_STRING"))");
    if (LocaleManager::existsLiteral(u8"TUTORIAL_START")) {}
    WorldUpdater::setErrorCause("CRASHED_TRAINS");
    MainMenu::showLabel(0, 0, 100, 20, 30,
                        "SHOWN", 'x');
    error_cause = "NOT_ENOUGH_MONEY";
    if (error_cause == "NOT_COMPARED") {}
}
static inline const std::array<std::string, 3> months = {"ENERO", "FEBRERO",
    "MARZO"};
std::vector<std::string> titles{"", "GAME_DESIGN"};
std::vector<std::string> others = {"NOT_A_LIST"};
)code";
    // clang-format on
    const std::vector<std::string> expected = {
        "READY@8",  "NIVEL_NUMBER@9",      "TUTORIAL_START@14", "CRASHED_TRAINS@15",
        "SHOWN@17", "NOT_ENOUGH_MONEY@18", "ENERO@21",          "FEBRERO@21",
        "MARZO@22", "GAME_DESIGN@23",
    };
    EXPECT_EQ(keysOf(findCodeKeys(source, "a.cpp")), expected);
}

TEST(LocaleCheckScenes, FindsKeyFieldsLabelsAndAnythingWrittenLikeAKey) {
    const char* scene = R"json({
  "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [
      {"type": "WorldUpdater", "tutorial": "Tutorial_lowercase_too"}]},
    {"name": "Title", "components": [
      {"type": "LocaleTextReplacer", "format": 1},
      {"type": "TextLabel", "text": "Welcome"}]},
    {"name": "Plain", "components": [{"type": "TextLabel", "text": "Not a key"}]},
    {"prefab": "Story", "overrides": {"Film": {"Film": {"frase1": "intro one", "frase2": ""}}}},
    {"name": "Sign", "components": [{"type": "Future", "caption": "NEW_SCREEN_TITLE", "sound": "music_menu"}]}
  ]
})json";
    // Tutorial_lowercase_too and intro one count through their component type and field name,
    // Welcome because a LocaleTextReplacer sits beside its label, and NEW_SCREEN_TITLE by its
    // shape. The label of Plain has no such neighbour, and the empty frase2 is skipped.
    const std::vector<std::string> expected = {"Tutorial_lowercase_too@4", "Welcome@7", "intro one@9",
                                               "NEW_SCREEN_TITLE@10"};
    EXPECT_EQ(keysOf(findSceneKeys(scene, "s.scene")), expected);
}

TEST(LocaleCheckTable, AWellFormedTableHasNoProblems) {
    EXPECT_EQ(problemsOf(table()), std::vector<std::string>{});
    std::vector<Problem> problems;
    const Table t = readTable(table(), "t.tsv", problems);
    EXPECT_EQ(t.keys, (std::vector<std::string>{"Language_name", "STARS", "TWO_LINES", "0 - 1",
                                                "Thousands_separator", "Symbolic_language"}));
    EXPECT_EQ(missingKeys(t, {{"STARS", "a.cpp:3"}, {"GONE", "b.scene:9"}}).size(), 1u);
    // The two equal uses in b.scene count once and the use in c.cpp is separate, which makes two.
    EXPECT_EQ(missingKeys(t, {{"GONE", "b.scene:9"}, {"GONE", "b.scene:9"}, {"GONE", "c.cpp:1"}}).size(), 2u);
    EXPECT_EQ(missingKeys(t, {{"GONE", "b.scene:9"}})[0].where, "b.scene:9");
}

TEST(LocaleCheckTable, ReportsEveryFaultAtItsCell) {
    using Rows = std::vector<std::vector<std::string>>;
    struct Case {
        const char* what;
        std::function<std::string()> text;
        const char* expected;  // one of the problems
    };
    const std::vector<Case> cases = {
        {"an empty cell", [] { return table([](Rows& r) { r[2][5] = ""; }); },
         "t.tsv:3: STARS [fr]: empty: a player in this language would see another language"},
        {"a lost placeholder", [] { return table([](Rows& r) { r[2][3] = "[stars] Sterne"; }); },
         "t.tsv:3: STARS [de]: lacks the placeholder [total]"},
        {"a translated placeholder",
         [] { return table([](Rows& r) { r[2][2] = "[estrellas] de [total]"; }); },
         "t.tsv:3: STARS [es]: has the placeholder [estrellas], which English lacks"},
        {"a spreadsheet's quotes", [] { return table([](Rows& r) { r[4][7] = "\"Level one\""; }); },
         "t.tsv:5: 0 - 1 [pl]: has the quoting of a spreadsheet export (\" at the start, or \"\")"},
        {"a space at the end", [] { return table([](Rows& r) { r[4][18] = "Nivell u "; }); },
         "t.tsv:5: 0 - 1 [ca]: starts or ends with white space"},
        {"an escaped tab", [] { return table([](Rows& r) { r[3][1] = "one\\ttwo"; }); },
         "t.tsv:4: TWO_LINES [en]: has a backslash that is not a \\n line break"},
        {"a cell too many", [] { return table([](Rows& r) { r[3].push_back("extra"); }); },
         "t.tsv:4: has 20 cells instead of 19"},
        {"a cell too few", [] { return table([](Rows& r) { r[3].pop_back(); }); },
         "t.tsv:4: has 18 cells instead of 19"},
        {"a repeated key", [] { return table([](Rows& r) { r[4][0] = "STARS"; }); },
         "t.tsv:5: the key STARS is repeated (first on line 3)"},
        {"a key with a space at its end", [] { return table([](Rows& r) { r[4][0] = "0 - 1 "; }); },
         "t.tsv:5: the key '0 - 1 ' has quotes in it or white space at an end"},
        {"a row without a key", [] { return table([](Rows& r) { r[4][0] = ""; }); },
         "t.tsv:5: a row without a key"},
        {"columns out of order", [] { return table([](Rows& r) { std::swap(r[0][2], r[0][3]); }); },
         "t.tsv:1: the header must be the columns KEY en es de pt-br fr it pl tw ru zh ja vi cs tr uk ar ko "
         "ca"},
        {"no display names line", [] { return table([](Rows& r) { std::swap(r[1], r[2]); }); },
         "t.tsv:2: the second line must be the display names, key Language_name"},
        {"carriage returns", [] { return std::string(table()).insert(table().find('\n'), "\r"); },
         "t.tsv:1: the table has carriage returns: lines must end with a line feed alone"},
        {"a byte order mark", [] { return "\xEF\xBB\xBF" + table(); },
         "t.tsv:1: the table starts with a byte order mark (the key column would not be found)"},
        {"broken UTF-8", [] { return table([](Rows& r) { r[4][9] = "\xC3("; }); },
         "t.tsv:1: the table is not valid UTF-8"},
        {"no final line feed",
         [] {
             std::string t = table();
             t.pop_back();
             return t;
         },
         "t.tsv:1: the table's last line has no line feed"},
        {"an empty line",
         [] {
             std::string t = table();
             return t.insert(t.find("STARS"), "\n");
         },
         "t.tsv:3: an empty line"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> problems = problemsOf(c.text());
        // The expected message need only be among the problems, since one edit can cause several:
        // a row cut to 18 cells is padded, so its last cell is also reported as empty, and a byte
        // order mark also makes the header differ.
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.expected), problems.end())
            << c.what << ": got " << ::testing::PrintToString(problems);
    }
}
