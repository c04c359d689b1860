/*
 * Checks the JSON parser, the typed reads, the writing of numbers and the building of values in
 * code. Tables drive the parsing tests: good documents are dumped, parsed and dumped again, and
 * bad ones must raise an error with an exact line, column and message. A parsed value remembers
 * its path and position, and the tests of typed reads rely on this, because a read of the wrong
 * kind reports where the value stands. Values built in code have no position and report just the
 * fault. The tests share nothing but constant tables and two helpers that turn an expected
 * exception into a value.
 */
#include "engine/core/Json.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include <unistd.h>

using fw::Json;
using fw::JsonError;

namespace {

// Parses `text` expecting an error, and returns it.
JsonError parseError(const std::string& text, const std::string& path = "test.json") {
    try {
        Json::parse(text, path);
    } catch (const JsonError& error) {
        return error;
    }
    // Marks the test as failed but does not leave the function, so an error must still be
    // returned. Its line and column of -1 match no expected position.
    ADD_FAILURE() << "no error for: " << text;
    return JsonError(path, -1, -1, "no error");
}

// Reads from disk, so a path that cannot be opened also comes back as an error to inspect.
JsonError parseErrorFile(const std::string& path) {
    try {
        Json::parseFile(path);
    } catch (const JsonError& error) {
        return error;
    }
    ADD_FAILURE() << "no error for: " << path;
    return JsonError(path, -1, -1, "no error");
}

// The input and the compact text it must dump to. The dump has to be stable: parsing it and
// dumping again must give the same text.
struct ValidCase {
    std::string text;
    std::string dump;
};

const ValidCase validCases[] = {
    {"null", "null"},
    {" true ", "true"},
    {"false", "false"},
    {"[]", "[]"},
    {"{ }", "{}"},
    {"[1, 2.5, -0, 1e3, 1E-2, -7]", "[1,2.5,-0,1000,0.01,-7]"},
    {"[0.1, 1000000, 123456789012345, 1e15, 1.5e300, 5e-324]",
     "[0.1,1000000,123456789012345,1e+15,1.5e+300,5e-324]"},
    {R"({"b": 1, "a": {"z": [], "y": null}})", R"({"b":1,"a":{"z":[],"y":null}})"},
    // The allowances for hand-written files: trailing commas and line comments.
    {"[1, 2,]", "[1,2]"},
    {"{\"a\": [true,], }", "{\"a\":[true]}"},
    {"// a scene\n{ // the root\n  \"n\": 1 // one\n}\n// end", "{\"n\":1}"},
    {"[\"a//b\"]", "[\"a//b\"]"},
    {"\xEF\xBB\xBF[1]", "[1]"},
    {"[1,\r\n 2]\r\n", "[1,2]"},
    // Escapes come out as UTF-8 and go back in escaped only where JSON needs it.
    {R"("\"\\\/\b\f\n\r\t")", R"("\"\\/\b\f\n\r\t")"},
    {R"("\u00e9\u20AC\ud83d\ude00")", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
    {R"("a\u0000b\u001F")", R"("a\u0000b\u001F")"},
    {"\"Z\xC3\xBCrich \xE6\x9D\xB1\xE4\xBA\xAC\"", "\"Z\xC3\xBCrich \xE6\x9D\xB1\xE4\xBA\xAC\""},
    {"\"\xF4\x8F\xBF\xBF\"", "\"\xF4\x8F\xBF\xBF\""},
    {"\"\x7F\"", "\"\x7F\""},
};

TEST(JsonParse, ValidDocumentsDumpCompactly) {
    for (const ValidCase& c : validCases) {
        SCOPED_TRACE(c.text);
        // Caught inside the loop, so one document that fails to parse is recorded and the rest are
        // still checked.
        try {
            const Json json = Json::parse(c.text, "test.json");
            EXPECT_EQ(json.dump(), c.dump);
            // The dump is itself a document that reads back to the same thing.
            EXPECT_EQ(Json::parse(json.dump(), "again").dump(), c.dump);
        } catch (const JsonError& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

// Line and column count from 1. The message is the bare fault, without path or position.
struct BadCase {
    std::string text;
    int line, column;
    std::string message;
};

const BadCase badCases[] = {
    {"", 1, 1, "expected a value"},
    {"  \n  ", 2, 3, "expected a value"},
    {"// only a comment", 1, 18, "expected a value"},
    {"[1 2]", 1, 4, "expected ',' or ']' after an item"},
    {"[1", 1, 3, "expected ',' or ']' after an item"},
    {"{\"a\": 1 \"b\": 2}", 1, 9, "expected ',' or '}' after a member"},
    {"{\"a\": 1", 1, 8, "expected ',' or '}' after a member"},
    {"{\"name\": 1,\n \"name\": 2}", 2, 2, "duplicate key 'name'"},
    {R"({"a": 1, "\u0061": 2})", 1, 10, "duplicate key 'a'"},
    {"{a: 1}", 1, 2, "expected a member name in double quotes"},
    {"{'a': 1}", 1, 2, "expected a member name in double quotes"},
    {"{,}", 1, 2, "expected a member name in double quotes"},
    {"{\"a\" 1}", 1, 6, "expected ':' after the member name"},
    {"[1,,]", 1, 4, "expected a value"},
    {"[,]", 1, 2, "expected a value"},
    {"[1,]]", 1, 5, "unexpected text after the document"},
    {"[1] // c\n 2", 2, 2, "unexpected text after the document"},
    {"tru", 1, 1, "expected a value"},
    {"NaN", 1, 1, "expected a value"},
    {"[+1]", 1, 2, "expected a value"},
    {"[.5]", 1, 2, "expected a value"},
    {"01", 1, 1, "a number may not start with a leading zero"},
    {"[-01]", 1, 2, "a number may not start with a leading zero"},
    {"-", 1, 2, "expected a digit after '-'"},
    {"[-x]", 1, 3, "expected a digit after '-'"},
    {"1.", 1, 3, "expected a digit after '.'"},
    {"1.e5", 1, 3, "expected a digit after '.'"},
    {"1e", 1, 3, "expected a digit in the exponent"},
    {"1e+", 1, 4, "expected a digit in the exponent"},
    {"[0, 1e400]", 1, 5, "number out of range"},
    {"-1e400", 1, 1, "number out of range"},
    {"\"abc", 1, 1, "unterminated string"},
    {"\"abc\\", 1, 1, "unterminated string"},
    {"[\"ab\ncd\"]", 1, 2, "unterminated string (missing '\"' before the end of the line)"},
    {"\"a\tb\"", 1, 3, "control character U+0009 in a string (write it as an escape)"},
    {std::string("\"a\0b\"", 5), 1, 3, "control character U+0000 in a string (write it as an escape)"},
    {R"("ab\x")", 1, 4, "unknown escape '\\x'"},
    {R"("\u12G4")", 1, 2, "expected four hex digits after '\\u'"},
    {R"("\u12")", 1, 2, "expected four hex digits after '\\u'"},
    {R"("\uD800")", 1, 2, "\\uD800 must be followed by a low surrogate escape"},
    {R"("\uD83D\u0041")", 1, 2, "\\uD83D must be followed by a low surrogate escape"},
    {R"("\uD83D\n")", 1, 2, "\\uD83D must be followed by a low surrogate escape"},
    {R"("\uDE00")", 1, 2, "\\uDE00 is a low surrogate without a high one"},
    {"\"\xFF\"", 1, 2, "invalid UTF-8 in a string"},
    {"\"\xC0\xAF\"", 1, 2, "invalid UTF-8 in a string"},          // overlong '/'
    {"\"\xED\xA0\x80\"", 1, 2, "invalid UTF-8 in a string"},      // an encoded surrogate
    {"\"\xF4\x90\x80\x80\"", 1, 2, "invalid UTF-8 in a string"},  // past U+10FFFF
    {"\"\xE2\x82\"", 1, 2, "invalid UTF-8 in a string"},          // cut short
    {"\"\xC3\xA9\xFF\"", 1, 3, "invalid UTF-8 in a string"},      // columns count code points
    {"// \xFF\n1", 1, 4, "invalid UTF-8 in a comment"},
    {"/* c */ 1", 1, 1, "only '//' comments are allowed"},
    {"[1 /", 1, 4, "only '//' comments are allowed"},
    // Tabs are one column; a line ends at "\n" whether or not "\r" comes before it.
    {"\t[1,\n\t\tx]", 2, 3, "expected a value"},
    {"[1,\r\n x]", 2, 2, "expected a value"},
    {"{\"Z\xC3\xBCrich\": 1 2}", 1, 14, "expected ',' or '}' after a member"},
};

TEST(JsonParse, BadDocumentsNameLineColumnAndFault) {
    for (const BadCase& c : badCases) {
        SCOPED_TRACE(c.text);
        const JsonError error = parseError(c.text);
        EXPECT_EQ(error.line(), c.line);
        EXPECT_EQ(error.column(), c.column);
        EXPECT_EQ(error.text(), c.message);
        EXPECT_EQ(error.path(), "test.json");
    }
}

TEST(JsonParse, ErrorMessageIsPathLineColumnText) {
    const std::string scene =
        "{\n  \"name\": \"loop\",\n  \"objects\": [\n    {\"name\": \"a\" \"tag\": 1}\n  ]\n}\n";
    // Column 18 on the fourth line is the quote that opens "tag": four spaces, the brace at 5,
    // "name" from 6 to 11, the colon at 12, "a" from 14 to 16 and a space.
    const JsonError error = parseError(scene, "assets/scenes/loop.scene");
    EXPECT_STREQ(error.what(), "assets/scenes/loop.scene:4:18: expected ',' or '}' after a member");
}

TEST(JsonParse, NestingIsLimitedInsteadOfOverflowingTheStack) {
    // Exactly at the limit, and still accepted. One more level is refused at the bracket that
    // opens it, hence column 513 below.
    const std::string deepest = std::string(512, '[') + std::string(512, ']');
    EXPECT_EQ(Json::parse(deepest, "deep.json").dump(), deepest);

    const JsonError tooDeep = parseError(std::string(513, '[') + std::string(513, ']'));
    EXPECT_EQ(tooDeep.line(), 1);
    EXPECT_EQ(tooDeep.column(), 513);
    EXPECT_EQ(tooDeep.text(), "nesting deeper than 512 levels");

    std::string mixed;
    // Each round opens two levels, so objects and arrays must count towards the same limit, which
    // the 257th brace passes. Nothing is closed, so the depth has to be noticed before the end of
    // the text, or the message would be another one.
    for (int i = 0; i < 100000; ++i) mixed += "{\"a\":[";
    EXPECT_EQ(parseError(mixed).text(), "nesting deeper than 512 levels");
}

TEST(JsonParse, ValuesKnowWhereTheyStand) {
    // Laid out to upset a careless count: a comment before the root, a two-byte letter, a tab that
    // counts as one column and an array that runs on to the next line.
    const std::string text =
        "// header\n"
        "{\n"
        "  \"name\": \"Z\xC3\xBCrich\",\n"
        "\t\"pos\": [1, [2.5,\n"
        "      -3]],\n"
        "  \"child\": {\"on\": true, \"x\": null}\n"
        "}\n";
    const Json root = Json::parse(text, "assets/scenes/a.scene");
    EXPECT_EQ(root.path(), "assets/scenes/a.scene");
    EXPECT_EQ(root.line(), 2);
    EXPECT_EQ(root.column(), 1);

    // Holds references into the parsed document, so root has to stay alive and unchanged while the
    // table is in use.
    struct Expected {
        const Json& value;
        int line, column;
    };
    // The position is that of the value, not of its key: after a tab, "pos" fills columns 2 to 6
    // and its bracket stands at 9.
    const Json& pos = root.at("pos");
    const Json& child = root.at("child");
    const Expected expected[] = {
        {root.at("name"), 3, 11},
        {pos, 4, 9},
        {pos.asArray()[0], 4, 10},
        {pos.asArray()[1], 4, 13},
        {pos.asArray()[1].asArray()[0], 4, 14},
        {pos.asArray()[1].asArray()[1], 5, 7},
        {child, 6, 12},
        {child.at("on"), 6, 19},
        {child.at("x"), 6, 30},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].value.line(), expected[i].line);
        EXPECT_EQ(expected[i].value.column(), expected[i].column);
        EXPECT_EQ(expected[i].value.path(), "assets/scenes/a.scene");
    }
    // A member's position and its key both survive copying the document.
    const Json copy = root;
    EXPECT_EQ(copy.at("child").at("x").line(), 6);
    // Members are pairs of key and value in file order, so index 1 is the second one written.
    EXPECT_EQ(copy.asObject()[1].first, "pos");
}

// One read that must throw, with the full message expected from it, position included.
struct TypedCase {
    std::string text;
    std::function<void(const Json&)> read;
    std::string message;
};

// The error stands at the value that was read, one level inside the array. A missing member has no
// place of its own, so it is reported at the object that lacks it, here 2:3. The integer read
// separates two faults: 1.5 is not whole, while 3e9 is whole but above 2147483647. The last case
// uses fail(), with which a caller reports a rule of its own at the value's position.
TEST(JsonRead, WrongKindsFailAtTheValue) {
    const TypedCase cases[] = {
        {"[\"x\"]", [](const Json& j) { j.asArray()[0].asNumber(); }, "f.json:1:2: expected a number"},
        {"[1.5]", [](const Json& j) { j.asArray()[0].asInt(); }, "f.json:1:2: expected an integer"},
        {"[true]", [](const Json& j) { j.asArray()[0].asInt(); }, "f.json:1:2: expected an integer"},
        {"[3e9]", [](const Json& j) { j.asArray()[0].asInt(); }, "f.json:1:2: integer out of range"},
        {"[1e300]", [](const Json& j) { j.asArray()[0].asFloat(); },
         "f.json:1:2: number out of range for a float"},
        {"[null]", [](const Json& j) { j.asArray()[0].asBool(); }, "f.json:1:2: expected true or false"},
        {"[1]", [](const Json& j) { j.asArray()[0].asString(); }, "f.json:1:2: expected a string"},
        {"{}", [](const Json& j) { j.asArray(); }, "f.json:1:1: expected an array"},
        {"[]", [](const Json& j) { j.asObject(); }, "f.json:1:1: expected an object"},
        {"[]", [](const Json& j) { j.find("a"); }, "f.json:1:1: expected an object"},
        {"\n  {\"a\": 1}", [](const Json& j) { j.at("b"); }, "f.json:2:3: missing 'b'"},
        {"{\"a\": 1}", [](const Json& j) { j.at("a").fail("speed must be positive"); },
         "f.json:1:7: speed must be positive"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.text + " -> " + c.message);
        const Json json = Json::parse(c.text, "f.json");
        try {
            c.read(json);
            // Reached when the read did not throw. Without it such a case would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const JsonError& error) {
            // The message is a std::string, so this compares the text. Two plain C strings would
            // be compared by address.
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST(JsonRead, TypedReadsOfTheRightKind) {
    // Takes both ends of the 32-bit integer range. 0.25 is exact in binary, so the float can be
    // compared for equality.
    const Json json = Json::parse(
        R"({"i": -2147483648, "f": 0.25, "s": "t", "b": false, "n": null, "a": [1], "big": 2147483647})",
        "f");
    EXPECT_EQ(json.at("i").asInt(), -2147483648);
    EXPECT_EQ(json.at("big").asInt(), 2147483647);
    EXPECT_EQ(json.at("f").asFloat(), 0.25f);
    EXPECT_EQ(json.at("s").asString(), "t");
    EXPECT_FALSE(json.at("b").asBool());
    EXPECT_TRUE(json.at("n").isNull());
    EXPECT_EQ(json.at("a").asArray().size(), 1u);
    // An absent key gives a null pointer here, whereas at() throws. Both lead to the same stored
    // value when the key exists.
    EXPECT_EQ(json.find("missing"), nullptr);
    EXPECT_EQ(json.find("s"), &json.at("s"));
}

TEST(JsonNumbers, DumpReadsBackBitForBit) {
    // The values most likely to lose bits: the smallest and largest doubles, thirds, both sides of
    // 1e15 where the written form changes, and a negative zero.
    std::vector<double> values = {
        0.1,           1.0 / 3, -2.0 / 3, 5e-324, DBL_MIN, DBL_MAX, -DBL_MAX,
        DBL_EPSILON,   1e15,    1e15 - 1, 1e21,   0.0,     -0.0,    9007199254740993.0,
        123456789.125, 4.35,    1e-7,     -1e22,  2.5e-308};
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(20240613);
    while (values.size() < 2000) {
        // Random bit patterns instead of a random range, so that very small and very large
        // exponents turn up as often as ordinary ones.
        const double value = std::bit_cast<double>(random());
        // Infinities and NaN have no form in JSON and Json::number refuses them, so they are
        // skipped and do not count towards the 2000.
        if (std::isfinite(value)) values.push_back(value);
    }
    for (double value : values) {
        const std::string text = Json::number(value).dump();
        const double back = Json::parse(text, "n").asNumber();
        // Compared as bits, because 0.0 == -0.0 holds and would hide a lost sign.
        EXPECT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(value)) << text;
    }
}

TEST(JsonNumbers, WholeNumbersHaveNoFraction) {
    EXPECT_EQ(Json::number(1).dump(), "1");
    EXPECT_EQ(Json::number(-42).dump(), "-42");
    EXPECT_EQ(Json::number(1000000).dump(), "1000000");
    // One below 1e15, the value that the table above expects with an exponent.
    EXPECT_EQ(Json::number(999999999999999).dump(), "999999999999999");
    EXPECT_EQ(Json::number(0.5).dump(), "0.5");
    EXPECT_EQ(Json::number(-0.0).dump(), "-0");
    EXPECT_THROW(Json::number(NAN), std::invalid_argument);
    EXPECT_THROW(Json::number(INFINITY), std::invalid_argument);
}

TEST(JsonBuild, BuildersWriteWhatTheyHold) {
    // Quotes and a line break in the name are replaced further down, so the dump also shows that
    // nothing of the old value is left.
    Json scene = Json::object({{"name", Json::string("loop \"1\"\n")}});
    Json items = Json::array();
    items.push(Json::number(1));
    items.push(Json::boolean(true));
    items.push(Json());
    scene.set("items", items);
    scene.set("name", Json::string("loop"));  // replaces in place, order kept
    EXPECT_EQ(scene.dump(), R"({"name":"loop","items":[1,true,null]})");
    // The tab has a short escape; U+0001 has none and takes the four-digit form.
    EXPECT_EQ(Json::string("tab\t\x01").dump(), R"("tab\t\u0001")");

    // Using a value as the wrong kind while building is a mistake in the calling code, so it
    // throws logic_error and not the JsonError of a bad document.
    EXPECT_THROW(items.set("a", Json()), std::logic_error);
    EXPECT_THROW(scene.push(Json()), std::logic_error);
    // Builders refuse a repeated key just as the parser does, whereas set() on an existing key
    // replaces its value.
    EXPECT_THROW(Json::object({{"a", Json()}, {"a", Json()}}), std::invalid_argument);

    // A value built in code has no file position; its errors say only what is wrong.
    try {
        scene.at("items").asString();
        ADD_FAILURE() << "no error";
    } catch (const JsonError& error) {
        EXPECT_STREQ(error.what(), "expected a string");
        EXPECT_EQ(error.line(), 0);
    }
}

TEST(JsonFile, ReadsFilesAndNamesThemInErrors) {
    // The process id keeps two runs at the same time from sharing, and deleting, one folder.
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / ("ferrowick_json_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string good = (folder / "good.json").string();
    const std::string bad = (folder / "bad.json").string();
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the file is parsed.
    std::ofstream(good) << "{\"a\": [1, 2]}\n";
    std::ofstream(bad) << "{\n\"a\": }\n";

    EXPECT_EQ(Json::parseFile(good).dump(), R"({"a":[1,2]})");
    EXPECT_EQ(Json::parseFile(good).at("a").path(), good);
    // On the second line "a" fills columns 1 to 3 and the colon is at 4, so the brace found in
    // place of a value is at 6.
    EXPECT_EQ(std::string(parseErrorFile(bad).what()), bad + ":2:6: expected a value");

    const std::string missing = (folder / "missing.json").string();
    const JsonError notThere = parseErrorFile(missing);
    // The file was not opened, so there is no place in it to name: the message has the path but no
    // line or column.
    EXPECT_EQ(notThere.line(), 0);
    EXPECT_EQ(std::string(notThere.what()), missing + ": cannot open the file (No such file or directory)");
    // A folder gets a message of its own and is not parsed as an empty document.
    EXPECT_EQ(std::string(parseErrorFile(folder.string()).what()),
              folder.string() + ": is a folder, not a file");
    // The checks above do not end the test when they fail, so the folder is removed in that case
    // too.
    std::filesystem::remove_all(folder);
}

}  // namespace
