#pragma once
// The checks behind tools/localecheck, apart from its command line so that tests can feed them
// small texts.
//
// Keys in the code: the first argument of getLiteral, existsLiteral and setErrorCause, every
// argument of showLabel, the value given to error_cause, and the entries of the key lists `months`
// and `titles`, whenever they are string literals. Keys in scene and template files: the fields
// listed in `keyFields` (and the text of a TextLabel beside a LocaleTextReplacer), plus every string
// value written like a key (capitals, digits and at least one underscore), wherever it stands. A
// component that gains a field holding a key must be added to `keyFields`.

#include <string>
#include <string_view>
#include <vector>

namespace localecheck {

// The table's language columns, in order, after the key column.
extern const std::vector<std::string> languages;

struct KeyUse {
    std::string key;
    std::string where;  // "path:line"
};

struct Problem {
    std::string where;  // "path:line" (and the column's language when it is about one cell)
    std::string what;
};

// A component type and one of its fields that holds a locale key.
struct KeyField {
    const char* type;
    const char* field;
};
extern const std::vector<KeyField> keyFields;

// Keys the game needs that no literal names: the rows the locale manager finds by name, and the keys
// built from the catalogue (world names "NAME_WORLD_" + 1 to 7, level names world + " - " + level).
std::vector<KeyUse> builtKeys();
std::vector<KeyUse> findCodeKeys(std::string_view source, const std::string& path);
// Throws fw::JsonError when the file is not valid JSON.
std::vector<KeyUse> findSceneKeys(std::string_view text, const std::string& path);

struct Table {
    std::vector<std::string> keys;                // in file order
    std::vector<std::vector<std::string>> cells;  // per key, one per language
    std::vector<int> lines;                       // per key, its line (1-based)
};

// Reads the table and reports everything that breaks its format or leaves a player without a text.
Table readTable(std::string_view text, const std::string& path, std::vector<Problem>& problems);
// Keys used but not in the table.
std::vector<Problem> missingKeys(const Table& table, const std::vector<KeyUse>& uses);

}  // namespace localecheck
