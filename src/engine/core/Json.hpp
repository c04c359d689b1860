#pragma once
// A JSON document that remembers where each value stood in its file, so that a scene, prefab or
// settings file with an error can be reported as "path:line:column: what is wrong".
// Objects keep their members in file order (scene order matters); a duplicate key is an error.

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

// A parse error or a value of the wrong kind: the message is "path:line:column: text".
class JsonError : public std::runtime_error {
public:
    JsonError(std::string path, int line, int column, const std::string& text);
    const std::string& path() const { return path_; }
    int line() const { return line_; }
    int column() const { return column_; }
    const std::string& text() const { return text_; }

private:
    std::string path_;
    int line_, column_;
    std::string text_;
};

class Json {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };
    using Member = std::pair<std::string, Json>;

    // Parses a whole document. `path` only names the file in error messages.
    static Json parse(std::string_view text, std::string path);
    // Reads and parses a file; a missing or unreadable file is a JsonError at line 0. A file longer
    // than `limit` bytes is refused ("is longer than ..."), a device that never ends as well: no
    // scene, template or settings file comes near the default.
    static constexpr std::size_t largestFile = 16 * 1024 * 1024;
    static Json parseFile(const std::string& path, std::size_t limit = largestFile);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

    // Typed reads: a value of another kind throws a JsonError at this value's position naming
    // what was expected ("expected a number").
    bool asBool() const;
    double asNumber() const;
    int asInt() const;  // a number with no fraction that fits an int
    float asFloat() const;
    const std::string& asString() const;
    const std::vector<Json>& asArray() const;
    const std::vector<Member>& asObject() const;

    // Object member by key, or nullptr (throws if this is not an object).
    const Json* find(std::string_view key) const;
    // Object member by key; a missing key throws at this object's position ("missing 'key'").
    const Json& at(std::string_view key) const;

    // Where this value starts in its file (1-based), and the file's path.
    int line() const { return line_; }
    int column() const { return column_; }
    const std::string& path() const { return *path_; }
    // Throws a JsonError at this value's position.
    [[noreturn]] void fail(const std::string& text) const;

    // Builders, for tools that write documents (the level maker, tests).
    Json() = default;
    static Json boolean(bool value);
    static Json number(double value);
    static Json string(std::string value);
    static Json array(std::vector<Json> items = {});
    static Json object(std::vector<Member> members = {});
    void push(Json item);                   // on an array
    void set(std::string key, Json value);  // on an object: replaces or appends
    // Compact text with members in order; numbers in the shortest form that reads back exactly.
    std::string dump() const;

private:
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    double number_ = 0;
    std::string string_;
    std::vector<Json> items_;
    std::vector<Member> members_;
    int line_ = 0, column_ = 0;
    std::shared_ptr<const std::string> path_ = std::make_shared<const std::string>();

    friend class JsonParser;
};

}  // namespace fw
