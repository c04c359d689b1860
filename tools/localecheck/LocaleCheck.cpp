/*
 * Finds the text keys that C++ sources and scene files use, checks the translation table, and
 * reports used keys that the table lacks. Sources are cut into tokens and searched for known
 * calls, assignments and lists; scenes are parsed as JSON and walked recursively. Both give KeyUse
 * records with a path:line position, and builtKeys adds the keys that are put together from
 * numbers. readTable collects problems instead of stopping at the first, and the Table it returns
 * goes to missingKeys together with the uses. The order of the languages list ties table columns
 * to language names throughout.
 */
#include "LocaleCheck.hpp"

#include "engine/core/Json.hpp"
#include "engine/core/Utf8.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

namespace localecheck {

// The order is the column order of the table: readTable builds the expected header from it and
// names a cell's language by its index. English must stay first, since its placeholders are the
// measure for the other columns.
const std::vector<std::string> languages = {"en", "es", "de", "pt-br", "fr", "it", "pl", "tw", "ru",
                                            "zh", "ja", "vi", "cs",    "tr", "uk", "ar", "ko", "ca"};

// Values of these fields count as keys whatever they look like, so "intro one" in frase1 is found
// although it lacks the shape of a key.
const std::vector<KeyField> keyFields = {
    {"WorldUpdater", "tutorial"}, {"TutorialFlechaAlerta", "alert_text"},
    {"Film", "frase1"},           {"Film", "frase2"},
    {"Film", "frase3"},           {"FilmFinal", "texto1"},
    {"FilmFinal", "texto2"},
};

namespace {

// Keys the game reads but never shows: their cells may be empty ("Y" marks a language written in
// symbols; the others fall back to English's).
const std::set<std::string> unshownKeys = {"Symbolic_language"};
// Keys whose text may be nothing but white space.
const std::set<std::string> spaceKeys = {"Thousands_separator", "Decimal_separator"};

// --- C++ source ---

struct Token {
    // String holds a literal's text without quotes and with escapes resolved. Other covers
    // numbers, whose text stays empty, and character literals, so neither can pass for a key.
    enum Kind { Identifier, String, Punctuation, Other } kind;
    std::string text;
    // The line on which the token starts, counted from 1.
    int line;
};

// Compares plain ASCII ranges, so bytes of multi-byte characters are not identifier characters.
// Placeholder names use the same test.
bool identifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Goes through the source once and drops comments, blanks and preprocessor lines, so a call
// written in any of those yields no tokens. A call quoted inside a string stays one String token
// and is not seen as a call.
std::vector<Token> lex(std::string_view s) {
    std::vector<Token> tokens;
    int line = 1;
    // True until something other than a blank appears on the line; a # later in the line is
    // ordinary punctuation.
    bool lineStart = true;
    std::size_t i = 0;
    // Moves forward while counting the line feeds passed, which keeps line numbers right after
    // constructs that span lines.
    const auto advanceTo = [&](std::size_t end) {
        for (; i < end && i < s.size(); ++i)
            if (s[i] == '\n') ++line;
    };
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
            lineStart = true;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // The loop stops on the line feed that ends the directive and leaves it for the main loop
        // to count. Looking at s[i - 1] is within bounds because s[i] is the # itself on the first
        // pass.
        if (c == '#' && lineStart) {  // a preprocessor line, continued by backslashes
            while (i < s.size() && !(s[i] == '\n' && s[i - 1] != '\\')) advanceTo(i + 1);
            continue;
        }
        lineStart = false;
        if (s.compare(i, 2, "//") == 0) {
            while (i < s.size() && s[i] != '\n') ++i;
            continue;
        }
        if (s.compare(i, 2, "/*") == 0) {
            // A comment that is not closed takes the rest of the source.
            const std::size_t end = s.find("*/", i + 2);
            advanceTo(end == std::string_view::npos ? s.size() : end + 2);
            continue;
        }
        if (identifierChar(c) && !(c >= '0' && c <= '9')) {
            std::size_t end = i;
            while (end < s.size() && identifierChar(s[end])) ++end;
            const std::string word(s.substr(i, end - i));
            // An encoding prefix counts only when the quote follows at once, as in u8"TEXT";
            // otherwise the word is an ordinary identifier.
            const bool prefix = word == "u8" || word == "u" || word == "U" || word == "L";
            const bool raw = word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR";
            if (end < s.size() && s[end] == '"' && (prefix || raw)) {
                // For a plain prefix, control falls through to the quote branch below with i on
                // the quote, while c still holds the prefix letter.
                i = end;
                if (raw) {
                    const std::size_t open = s.find('(', i);
                    // The delimiter between the quote and the bracket must also end the literal:
                    // R"code( is closed only by )code", so a bracket and quote inside the body do
                    // not end it.
                    const std::string close = ")" + std::string(s.substr(i + 1, open - i - 1)) + "\"";
                    const std::size_t stop = s.find(close, open);
                    // Kept before advanceTo, which may move line past several line feeds in the
                    // body.
                    const int at = line;
                    const std::string body(s.substr(open + 1, stop - open - 1));
                    advanceTo(stop == std::string_view::npos ? s.size() : stop + close.size());
                    tokens.push_back({Token::String, body, at});
                    continue;
                }
            } else {
                tokens.push_back({Token::Identifier, word, line});
                i = end;
                continue;
            }
        }
        // Takes the whole number with suffixes and digit separators. Without the apostrophe here,
        // 1'000 would open a character literal and hide the code after it.
        if (c >= '0' && c <= '9') {
            while (i < s.size() && (identifierChar(s[i]) || s[i] == '.' || s[i] == '\'')) ++i;
            tokens.push_back({Token::Other, "", line});
            continue;
        }
        // Tests s[i] and not c, because after an encoding prefix i has moved on to the quote.
        if (s[i] == '"' || s[i] == '\'') {
            const char quote = s[i];
            std::string text;
            ++i;
            while (i < s.size() && s[i] != quote && s[i] != '\n') {
                if (s[i] == '\\' && i + 1 < s.size()) {
                    const char e = s[i + 1];
                    // Only \n and \t are translated; any other escape yields the character after
                    // the backslash, so \" gives a quote and does not end the literal.
                    text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    i += 2;
                } else {
                    text += s[i++];
                }
            }
            ++i;
            tokens.push_back({quote == '"' ? Token::String : Token::Other, text, line});
            continue;
        }
        // Operators come out one character at a time, so == is two tokens. The check for
        // error_cause depends on that.
        tokens.push_back({Token::Punctuation, std::string(1, c), line});
        ++i;
    }
    return tokens;
}

// The arguments of the call whose "(" is at `open`, as token ranges; `end` is set past its ")".
std::vector<std::pair<std::size_t, std::size_t>> arguments(const std::vector<Token>& t, std::size_t open,
                                                           std::size_t& end) {
    // Ranges are half-open token indexes. The opening bracket raises depth to 1, so only commas at
    // depth 1 separate arguments and those inside nested brackets do not. Angle brackets are not
    // counted. The same code splits a braced list when open points at a brace.
    std::vector<std::pair<std::size_t, std::size_t>> args;
    int depth = 0;
    std::size_t start = open + 1;
    for (std::size_t i = open; i < t.size(); ++i) {
        if (t[i].kind != Token::Punctuation) continue;
        const char c = t[i].text[0];
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') --depth;
        if ((c == ',' && depth == 1) || depth == 0) {
            // An empty pair of brackets gives no argument, and neither does a comma just before
            // the closing bracket. Two commas in a row give an empty range, which keeps later
            // arguments in their places.
            if (i > start || c == ',') args.emplace_back(start, i);
            start = i + 1;
        }
        if (depth == 0) {
            end = i + 1;
            return args;
        }
    }
    // The closing bracket was not found: the arguments completed so far are returned, without the
    // last one.
    end = t.size();
    return args;
}

// The text of a range made only of string literals (adjacent ones join), or nothing.
std::optional<std::string> literal(const std::vector<Token>& t, std::pair<std::size_t, std::size_t> range) {
    // An empty range gives nothing, which differs from the literal "", whose result is an empty
    // text.
    if (range.first >= range.second) return std::nullopt;
    std::string text;
    for (std::size_t i = range.first; i < range.second; ++i) {
        if (t[i].kind != Token::String) return std::nullopt;
        text += t[i].text;
    }
    return text;
}

bool upperOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Capitals and digits in groups joined by single underscores, at least two groups, a capital first.
bool looksLikeKey(const std::string& text) {
    if (text.empty() || !(text[0] >= 'A' && text[0] <= 'Z')) return false;
    bool underscore = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_') {
            // One look at the next character rejects both a trailing underscore and a doubled one:
            // A_ and A__B fail, A_1 passes.
            if (i + 1 >= text.size() || !upperOrDigit(text[i + 1])) return false;
            underscore = true;
        } else if (!upperOrDigit(text[i])) {
            return false;
        }
    }
    // A single word such as READY has no underscore and gives false.
    return underscore;
}

std::string at(const std::string& path, int line) {
    return path + ":" + std::to_string(line);
}

// --- scene files ---

void sceneKeys(const fw::Json& value, const std::string& path, std::vector<KeyUse>& uses);

void fieldKeys(const std::string& type, const fw::Json& fields, const std::string& path,
               std::vector<KeyUse>& uses) {
    // The fields are either a component object from the scene or one entry of a prefab's
    // overrides; anything but an object is ignored.
    if (!fields.isObject()) return;
    for (const KeyField& f : keyFields) {
        // The loop goes on after a match because a type can have several key fields, as Film has
        // three.
        if (type != f.type) continue;
        const fw::Json* v = fields.find(f.field);
        if (!v) continue;
        if (v->isString() && !v->asString().empty()) uses.push_back({v->asString(), at(path, v->line())});
        // A field may also hold a list, in which case each non-empty string is reported at its own
        // line.
        if (v->isArray())
            for (const fw::Json& item : v->asArray())
                if (item.isString() && !item.asString().empty())
                    uses.push_back({item.asString(), at(path, item.line())});
    }
}

// Applies the shape test to a string, then the rules for known fields and labels to an object,
// then goes down into the children. A value can match more than one rule and be recorded twice;
// missingKeys removes such repeats.
void sceneKeys(const fw::Json& value, const std::string& path, std::vector<KeyUse>& uses) {
    if (value.isString() && looksLikeKey(value.asString()))
        uses.push_back({value.asString(), at(path, value.line())});
    if (value.isArray())
        for (const fw::Json& item : value.asArray()) sceneKeys(item, path, uses);
    if (!value.isObject()) return;
    if (const fw::Json* type = value.find("type"); type && type->isString())
        fieldKeys(type->asString(), value, path, uses);
    if (const fw::Json* components = value.find("components"); components && components->isArray()) {
        const auto& list = components->asArray();
        const auto typed = [](const fw::Json& c, const char* name) {
            const fw::Json* t = c.isObject() ? c.find("type") : nullptr;
            return t && t->isString() && t->asString() == name;
        };
        // A label's text is a key only if a LocaleTextReplacer stands in the same components list.
        // Other labels hold plain text and are caught only by their shape.
        if (std::any_of(list.begin(), list.end(),
                        [&](const fw::Json& c) { return typed(c, "LocaleTextReplacer"); }))
            for (const fw::Json& c : list)
                if (typed(c, "TextLabel"))
                    if (const fw::Json* text = c.find("text");
                        text && text->isString() && !text->asString().empty())
                        uses.push_back({text->asString(), at(path, text->line())});
    }
    // Overrides nest as child name, component type, fields. The type is a member name here and not
    // a "type" value, so the check above would not recognise these fields.
    if (const fw::Json* overrides = value.find("overrides"); overrides && overrides->isObject())
        for (const auto& [child, types] : overrides->asObject())
            if (types.isObject())
                for (const auto& [type, fields] : types.asObject()) fieldKeys(type, fields, path, uses);
    for (const auto& [name, member] : value.asObject()) sceneKeys(member, path, uses);
}

// --- the table ---

std::vector<std::string> split(std::string_view text, char separator) {
    // Empty parts are kept so that columns stay in place: "a", tab, tab, "b" gives three parts. An
    // empty text gives one empty part, and a separator at the end adds an empty last part.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t start = i;
        // Malformed input shows as U+FFFD after a single byte. The real character U+FFFD takes
        // three bytes in UTF-8, so a text that contains it still passes.
        if (fw::readUtf8(s, i) == 0xFFFD && i - start == 1) return false;
    }
    return true;
}

bool spaceAt(std::string_view cell, bool front) {
    // ASCII white space, no-break spaces and the other spaces a translator may paste in.
    static const std::vector<std::string> spaces = {" ",      "\t",     "\u00a0", "\u202f",
                                                    "\u2009", "\u3000", "\u200b"};
    // Compares whole byte sequences, since a no-break space is two bytes in UTF-8. The size test
    // comes first because cell.size() - sp.size() would wrap around on a shorter cell; an empty
    // cell gives false.
    return std::any_of(spaces.begin(), spaces.end(), [&](const std::string& sp) {
        return cell.size() >= sp.size() &&
               (front ? cell.substr(0, sp.size()) == sp : cell.substr(cell.size() - sp.size()) == sp);
    });
}

// The names written "[name]" in a text (letters, digits and underscores).
std::set<std::string> placeholders(const std::string& text) {
    std::set<std::string> names;
    // The search resumes just after the opening bracket and not after the closing one, so in "[x
    // [total]" the first try fails on its space and total is still found. A set ignores order and
    // repeats, so a translation may move its placeholders.
    for (std::size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1)) {
        const std::size_t close = text.find(']', open + 1);
        if (close == std::string::npos) break;
        const std::string name = text.substr(open + 1, close - open - 1);
        if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return identifierChar(c); }))
            names.insert(name);
    }
    return names;
}

}  // namespace

// These keys have a description instead of a path and line as their place. The result has 2 + 7 *
// 25 = 177 entries.
std::vector<KeyUse> builtKeys() {
    std::vector<KeyUse> keys = {{"Language_name", "the locale manager (the display names row)"},
                                {"Credits", "the locale manager (the credits row)"}};
    const std::string catalogue = "the catalogue (7 worlds of 24 levels)";
    for (int world = 0; world < 7; ++world) {
        // World names count from 1 but level keys count worlds from 0: NAME_WORLD_1 goes with "0 -
        // 1" to "0 - 24", and the last level key is "6 - 24".
        keys.push_back({"NAME_WORLD_" + std::to_string(world + 1), catalogue});
        for (int level = 1; level <= 24; ++level)
            keys.push_back({std::to_string(world) + " - " + std::to_string(level), catalogue});
    }
    return keys;
}

std::vector<KeyUse> findCodeKeys(std::string_view source, const std::string& path) {
    // For these calls only the first argument is a key; later ones, such as the "nivel" and "7" of
    // a replacement, are not. In showLabel any argument made only of literals counts, wherever it
    // stands.
    static const std::set<std::string> firstArgument = {"getLiteral", "existsLiteral", "setErrorCause"};
    static const std::set<std::string> everyArgument = {"showLabel"};
    static const std::set<std::string> keyLists = {"months", "titles"};
    const std::vector<Token> t = lex(source);
    std::vector<KeyUse> uses;
    const auto add = [&](const std::string& key, int line) {
        // An empty literal, such as a blank first entry in titles, is no key.
        if (!key.empty()) uses.push_back({key, at(path, line)});
    };
    const auto punct = [&](std::size_t i, char c) {
        return i < t.size() && t[i].kind == Token::Punctuation && t[i].text[0] == c;
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Token::Identifier) continue;
        const std::string& word = t[i].text;
        // A declaration matches too, but its parameters are not literals and add nothing. The
        // outer loop does not jump to end, so a call nested in the arguments is examined in its
        // turn.
        if ((firstArgument.count(word) || everyArgument.count(word)) && punct(i + 1, '(')) {
            std::size_t end = 0;
            const auto args = arguments(t, i + 1, end);
            for (std::size_t a = 0; a < args.size() && (a == 0 || everyArgument.count(word)); ++a)
                if (auto text = literal(t, args[a])) add(*text, t[args[a].first].line);
        } else if (word == "error_cause" && punct(i + 1, '=') && !punct(i + 2, '=')) {
            // Reached only for an assignment, since a comparison has a second = token. If no
            // string follows, the range is empty, literal returns nothing and t[i + 2] is not
            // read.
            std::size_t end = i + 2;
            while (end < t.size() && t[end].kind == Token::String) ++end;
            if (auto text = literal(t, {i + 2, end})) add(*text, t[i + 2].line);
        } else if (keyLists.count(word)) {
            std::size_t open = i + 1;
            // Accepts both months = {...} and titles{...}; a mere use such as months[i] is passed
            // over.
            if (punct(open, '=')) ++open;
            if (!punct(open, '{')) continue;
            std::size_t end = 0;
            for (const auto& arg : arguments(t, open, end))
                if (auto text = literal(t, arg)) add(*text, t[arg.first].line);
        }
    }
    return uses;
}

std::vector<KeyUse> findSceneKeys(std::string_view text, const std::string& path) {
    std::vector<KeyUse> uses;
    sceneKeys(fw::Json::parse(text, path), path, uses);
    return uses;
}

Table readTable(std::string_view text, const std::string& path, std::vector<Problem>& problems) {
    Table table;
    const auto problem = [&](int line, const std::string& what) {
        problems.push_back({at(path, line), what});
    };
    if (!validUtf8(text)) problem(1, "the table is not valid UTF-8");
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        problem(1, "the table starts with a byte order mark (the key column would not be found)");
    if (text.find('\r') != std::string_view::npos)
        problem(1, "the table has carriage returns: lines must end with a line feed alone");
    if (text.empty() || text.back() != '\n') problem(1, "the table's last line has no line feed");
    std::vector<std::string> lines = split(text, '\n');
    // The final line feed leaves an empty last part; if kept, it would be reported as an empty
    // line.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.size() < 2) {
        problem(1, "the table needs a header and a display names line");
        return table;
    }
    std::vector<std::string> header = split(lines[0], '\t');
    std::vector<std::string> expected = {"KEY"};
    expected.insert(expected.end(), languages.begin(), languages.end());
    // A wrong header does not stop the check: the rows are still read in the expected column
    // order.
    if (header != expected) {
        std::string want;
        for (const std::string& h : expected) want += (want.empty() ? "" : " ") + h;
        problem(1, "the header must be the columns " + want);
    }
    std::map<std::string, int> seen;
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const int line = static_cast<int>(l) + 1;
        std::vector<std::string> cells = split(lines[l], '\t');
        // Tested before the cell count, because an empty line splits into one empty cell and would
        // be reported as too short.
        if (lines[l].empty()) {
            problem(line, "an empty line");
            continue;
        }
        if (cells.size() != expected.size()) {
            problem(line, "has " + std::to_string(cells.size()) + " cells instead of " +
                              std::to_string(expected.size()));
            // Brings the row to 19 cells so that the indexes below stay in range. Missing cells
            // become empty and may be reported again as such; surplus ones are dropped.
            cells.resize(expected.size());
        }
        const std::string& key = cells[0];
        if (l == 1 && key != "Language_name")
            problem(line, "the second line must be the display names, key Language_name");
        if (key.empty()) {
            problem(line, "a row without a key");
            continue;
        }
        // Spaces inside are fine ("0 - 1" names a level); at the ends they would never be looked up.
        if (key.find('"') != std::string::npos || spaceAt(key, true) || spaceAt(key, false))
            problem(line, "the key '" + key + "' has quotes in it or white space at an end");
        // emplace leaves an existing entry alone, so a third copy still refers to the first line.
        // A repeated row is reported but stays in the table.
        if (auto [it, added] = seen.emplace(key, line); !added)
            problem(line,
                    "the key " + key + " is repeated (first on line " + std::to_string(it->second) + ")");
        // From here index 0 is English and texts[c] belongs to languages[c].
        std::vector<std::string> texts(cells.begin() + 1, cells.end());
        const std::set<std::string> english = placeholders(texts[0]);
        for (std::size_t c = 0; c < texts.size(); ++c) {
            const std::string& cell = texts[c];
            const std::string where = key + " [" + languages[c] + "]: ";
            if (cell.empty()) {
                if (!unshownKeys.count(key))
                    problem(line, where + "empty: a player in this language would see another language");
                // Skips the remaining checks: cell.front() needs a non-empty cell, and each
                // placeholder would be reported as lacking too.
                continue;
            }
            if (!spaceKeys.count(key) && (spaceAt(cell, true) || spaceAt(cell, false)))
                problem(line, where + "starts or ends with white space");
            // A single quote mark inside the text is accepted; one at the start or two in a row
            // are not.
            if (cell.front() == '"' || cell.find("\"\"") != std::string::npos)
                problem(line, where + "has the quoting of a spreadsheet export (\" at the start, or \"\")");
            for (std::size_t k = 0; k + 1 < cell.size(); ++k)
                if (cell[k] == '\\' && cell[k + 1] != 'n') {
                    problem(line, where + "has a backslash that is not a \\n line break");
                    break;
                }
            // The cast matters where char is signed: bytes of multi-byte characters would be
            // negative there and count as below 0x20.
            if (std::any_of(cell.begin(), cell.end(),
                            [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }))
                problem(line, where + "has a control character");
            // Compared in both directions, so [stars] translated as [estrellas] gives two
            // problems: one placeholder lacking and one that English does not have.
            const std::set<std::string> own = placeholders(cell);
            for (const std::string& name : english)
                if (!own.count(name)) problem(line, where + "lacks the placeholder [" + name + "]");
            for (const std::string& name : own)
                if (!english.count(name))
                    problem(line, where + "has the placeholder [" + name + "], which English lacks");
        }
        // The three lists grow together, so one index gives a row's key, its texts without the
        // key, and its line.
        table.keys.push_back(key);
        table.cells.push_back(std::move(texts));
        table.lines.push_back(line);
    }
    return table;
}

std::vector<Problem> missingKeys(const Table& table, const std::vector<KeyUse>& uses) {
    const std::set<std::string> keys(table.keys.begin(), table.keys.end());
    std::vector<Problem> problems;
    std::set<std::pair<std::string, std::string>> reported;  // a key-like field value is found twice
    // The pair is recorded only for a missing key, and insertion fails if the same key was already
    // reported at the same place. Problems keep the order of the uses.
    for (const KeyUse& use : uses)
        if (!keys.count(use.key) && reported.emplace(use.key, use.where).second)
            problems.push_back({use.where, "uses the key " + use.key + ", which the table lacks"});
    return problems;
}

}  // namespace localecheck
