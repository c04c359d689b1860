/*
 * Turns JSON text into a tree of values and back again, and checks each read of that tree. Reading
 * goes from the file's bytes through one pass of a recursive parser, where each container parses
 * its items and then skips the space after them, while a shared cursor keeps byte offset, line and
 * column in step. Each parsed value is stamped with its start position and a shared pointer to the
 * path, so a wrong-kind read long after parsing still reports where the value stood. Values built
 * in code carry no position, and writing walks the tree recursively into one string.
 */
#include "engine/core/Json.hpp"

#include "engine/core/Utf8.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unordered_set>

// The reader is strict JSON with two allowances for files people write by hand: `//` comments
// wherever white space may stand, and one trailing comma before a closing ']' or '}'.
// A column counts code points, so an error after "Zürich" points where an editor shows it.

namespace fw {

namespace {

std::string errorMessage(const std::string& path, int line, int column, const std::string& text) {
    // Line 0 means "no position": a file that could not be read, or a value built in code.
    if (line <= 0) return path.empty() ? text : path + ": " + text;
    return path + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + text;
}

// Length of the well-formed UTF-8 sequence starting at `i`, or 0 if it is not one (overlong forms,
// encoded surrogates and code points past U+10FFFF included).
size_t utf8Length(std::string_view s, size_t i) {
    // Needs i < s.size(), since the lead byte is read before any length check. The casts to
    // unsigned matter because plain char may be signed, and then bytes from 0x80 up would compare
    // as negative.
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) return 1;
    size_t length;
    uint32_t code;
    // Leads C0 and C1 could only start overlong forms of ASCII, and F5 and above would pass
    // U+10FFFF, so the ranges leave them out. A stray continuation byte (80 to BF) also falls
    // through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed; testing it here also keeps the loop
    // below inside the view.
    if (i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits. For C3 A9 the lead gives 0x03, then (0x03 << 6) |
        // 0x29 = 0xE9, which is 'é'.
        code = (code << 6) | (next & 0x3F);
    }
    // The lead byte alone can't rule out these cases: E0 80 80 has a legal lead but decodes to 0,
    // and ED A0 80 decodes to the surrogate D800. Two-byte forms need no such test, because a lead
    // of C2 or more already gives at least 0x80.
    if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) return 0;
    if (length == 4 && (code < 0x10000 || code > 0x10FFFF)) return 0;
    return length;
}

// Writes the low 16 bits, highest digit first and padded with zeros, so 0x1F becomes "001F". Error
// messages use it as well as the writer.
std::string hex4(unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(value >> shift) & 0xF];
    return out;
}

void writeString(const std::string& s, std::string& out) {
    out += '"';
    for (char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u" + hex4(static_cast<unsigned char>(c));
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void writeNumber(double value, std::string& out) {
    char buffer[64];
    std::to_chars_result result;
    // Zero compares equal to minus zero, so the sign bit has to be asked for. The integer branch
    // below would turn -0.0 into plain 0 and lose the sign on reading back.
    if (value == 0 && std::signbit(value)) {
        out += "-0";
        return;
    }
    // Whole numbers a person would type stay whole ("1000000", not "1e+06"); past 1e15 the shortest
    // form is both exact and easier to read.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        // The 1e15 bound keeps the value well inside long long, so the cast is exact. 1e15 itself
        // takes the other branch and comes out as "1e+15".
        result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
    } else {
        // to_chars without a precision gives the fewest digits that read back to the same double,
        // so 0.1 is written as "0.1". It also ignores the locale, so the decimal mark is always a
        // point.
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    }
    out.append(buffer, result.ptr);
}

// Appends to one shared string rather than returning pieces. Keys go through writeString like any
// other string, so quotes or control characters in a key are escaped too.
void writeValue(const Json& value, std::string& out) {
    switch (value.kind()) {
        case Json::Kind::Null:
            out += "null";
            break;
        case Json::Kind::Bool:
            out += value.asBool() ? "true" : "false";
            break;
        case Json::Kind::Number:
            writeNumber(value.asNumber(), out);
            break;
        case Json::Kind::String:
            writeString(value.asString(), out);
            break;
        case Json::Kind::Array: {
            out += '[';
            bool first = true;
            for (const Json& item : value.asArray()) {
                if (!first) out += ',';
                first = false;
                writeValue(item, out);
            }
            out += ']';
            break;
        }
        case Json::Kind::Object: {
            out += '{';
            bool first = true;
            for (const auto& [key, member] : value.asObject()) {
                if (!first) out += ',';
                first = false;
                writeString(key, out);
                out += ':';
                writeValue(member, out);
            }
            out += '}';
            break;
        }
    }
}

}  // namespace

// The base class is initialized before the members, so errorMessage reads `path` before it is
// moved into path_. The parts are kept beside the finished message so that a caller can use them
// without taking the message apart.
JsonError::JsonError(std::string path, int line, int column, const std::string& text)
    : std::runtime_error(errorMessage(path, line, column, text)),
      path_(std::move(path)),
      line_(line),
      column_(column),
      text_(text) {}

// A recursive-descent reader over the bytes of one document. Recursion is bounded by `maxDepth`, so
// a hostile file ("[[[[...") gets an error instead of a stack overflow.
class JsonParser {
public:
    // The text is only viewed, not copied, so the caller's buffer must outlive parseDocument. The
    // path is held once and shared by the values of the document. The cursor is never rewound, so
    // a parser serves a single document.
    JsonParser(std::string_view text, std::string path)
        : text_(text), path_(std::make_shared<const std::string>(std::move(path))) {}

    // The mark is skipped by setting pos_ directly rather than through advance, so the first
    // visible character still counts as column 1. Exactly one root value is allowed: "1 2" fails
    // at the 2.
    Json parseDocument() {
        // Editors on some systems start UTF-8 files with a byte order mark; it is not part of the text.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        skipSpace();
        Json root = parseValue(0);
        skipSpace();
        if (!atEnd()) fail("unexpected text after the document");
        return root;
    }

private:
    // The root is parsed at depth 0 and each container adds one, so 512 nested brackets are
    // accepted and the 513th fails at its own position. Numbers, strings and words inside the
    // deepest container add no level.
    static constexpr int maxDepth = 512;

    bool atEnd() const { return pos_ >= text_.size(); }
    // At the end of the text this yields '\0', which matches no character the grammar looks for.
    // Callers can therefore compare without an end test, and input that stops short lands in their
    // error branches.
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    bool isDigit() const { return !atEnd() && text_[pos_] >= '0' && text_[pos_] <= '9'; }

    // Must not be called at the end of the text. Tokens are consumed through here one byte at a
    // time, because moving pos_ directly would let line and column drift. Only '\n' starts a new
    // line, so "\r\n" counts as one line break.
    void advance() {
        const auto c = static_cast<unsigned char>(text_[pos_++]);
        if (c == '\n') {
            ++line_;
            column_ = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column_;  // continuation bytes belong to the code point already counted
        }
    }

    [[noreturn]] void fail(const std::string& text) const { failAt(line_, column_, text); }
    [[noreturn]] void failAt(int line, int column, const std::string& text) const {
        throw JsonError(*path_, line, column, text);
    }

    // Stops at the first byte that is neither space nor part of a comment. A comment ends before
    // its newline, which the outer loop then takes as white space, or at the end of the text.
    // Comments are checked as UTF-8 too, so that columns stay true.
    void skipSpace() {
        while (!atEnd()) {
            const char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                advance();
            } else if (c == '/') {
                if (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '/')
                    fail("only '//' comments are allowed");
                while (!atEnd() && text_[pos_] != '\n') {
                    const size_t length = utf8Length(text_, pos_);
                    if (length == 0) fail("invalid UTF-8 in a comment");
                    for (size_t k = 0; k < length; ++k) advance();
                }
            } else {
                return;
            }
        }
    }

    // Must be called before the value's first character is consumed, or the recorded position
    // would point past it. The kind is still Null here; each caller sets it along with the data.
    Json start() const {
        Json value;
        value.line_ = line_;
        value.column_ = column_;
        value.path_ = path_;
        return value;
    }

    // One character is enough to choose the branch. Expects white space to be skipped already, and
    // leaves the cursor just after the value, so the caller skips what follows.
    Json parseValue(int depth) {
        if (atEnd()) fail("expected a value");
        switch (text_[pos_]) {
            case '{':
                return parseObject(depth + 1);
            case '[':
                return parseArray(depth + 1);
            case '"': {
                Json value = start();
                value.kind_ = Json::Kind::String;
                value.string_ = parseString();
                return value;
            }
            case 't':
                return parseWord("true", Json::Kind::Bool, true);
            case 'f':
                return parseWord("false", Json::Kind::Bool, false);
            case 'n':
                return parseWord("null", Json::Kind::Null, false);
            default:
                if (peek() == '-' || isDigit()) return parseNumber();
                fail("expected a value");
        }
    }

    // Checks only the letters of the word itself. For "[truex]" the word is accepted and the array
    // then fails at the 'x', where it wanted a comma or bracket.
    Json parseWord(std::string_view word, Json::Kind kind, bool flag) {
        if (text_.substr(pos_, word.size()) != word) fail("expected a value");
        Json value = start();
        value.kind_ = kind;
        value.bool_ = flag;
        for (size_t k = 0; k < word.size(); ++k) advance();
        return value;
    }

    // The scan enforces the JSON grammar first, because from_chars is laxer: it would take "01" or
    // "1." as well. The conversion then runs over exactly the bytes scanned, with an explicit end,
    // so the text needs no terminating zero.
    Json parseNumber() {
        Json value = start();
        const size_t begin = pos_;
        if (peek() == '-') advance();
        if (peek() == '0') {
            advance();
            // Reported at the start of the number, not at the second digit: in "[01]" the column
            // is 2.
            if (isDigit()) failAt(value.line_, value.column_, "a number may not start with a leading zero");
        } else if (isDigit()) {
            while (isDigit()) advance();
        } else {
            fail("expected a digit after '-'");
        }
        if (peek() == '.') {
            advance();
            if (!isDigit()) fail("expected a digit after '.'");
            while (isDigit()) advance();
        }
        if (peek() == 'e' || peek() == 'E') {
            advance();
            if (peek() == '+' || peek() == '-') advance();
            if (!isDigit()) fail("expected a digit in the exponent");
            while (isDigit()) advance();
        }
        const auto [end, error] = std::from_chars(text_.data() + begin, text_.data() + pos_, value.number_);
        // The grammar has been checked by now, so what normally fails here is magnitude: 1e999 is
        // well formed but fits no double.
        if (error != std::errc() || end != text_.data() + pos_) {
            failAt(value.line_, value.column_, "number out of range");
        }
        value.kind_ = Json::Kind::Number;
        return value;
    }

    // Reads a quoted string at the current position and returns its UTF-8 text.
    std::string parseString() {
        // Kept because a missing quote is noticed only at the end of the line or text, while the
        // useful place to point at is the opening quote. Bad bytes inside the string are reported
        // where they stand instead.
        const int startLine = line_, startColumn = column_;
        advance();  // the opening quote
        std::string out;
        while (true) {
            if (atEnd()) failAt(startLine, startColumn, "unterminated string");
            const auto c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                advance();
                return out;
            }
            if (c == '\\') {
                parseEscape(out);
            } else if (c == '\n' || c == '\r') {
                failAt(startLine, startColumn,
                       "unterminated string (missing '\"' before the end of the line)");
            } else if (c < 0x20) {
                fail("control character U+" + hex4(c) + " in a string (write it as an escape)");
            } else {
                // Whole sequences are validated and copied together, so the result holds only
                // well-formed UTF-8 from the raw text, and the column rises by one for each code
                // point.
                const size_t length = utf8Length(text_, pos_);
                if (length == 0) fail("invalid UTF-8 in a string");
                out.append(text_.substr(pos_, length));
                for (size_t k = 0; k < length; ++k) advance();
            }
        }
    }

    void parseEscape(std::string& out) {
        const int escapeLine = line_, escapeColumn = column_;
        advance();            // the backslash
        if (atEnd()) return;  // the caller reports the unterminated string
        const char c = text_[pos_];
        switch (c) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                advance();
                uint32_t code = parseHex4(escapeLine, escapeColumn);
                // Surrogates are halves of a UTF-16 pair and have no UTF-8 form of their own. A
                // low one is legal only straight after a high one, and that case is consumed
                // below, so any low one seen here is alone.
                if (code >= 0xDC00 && code <= 0xDFFF) {
                    failAt(escapeLine, escapeColumn,
                           "\\u" + hex4(code) + " is a low surrogate without a high one");
                }
                if (code >= 0xD800 && code <= 0xDBFF) {
                    const std::string high = "\\u" + hex4(code);
                    if (text_.substr(pos_, 2) != "\\u") {
                        failAt(escapeLine, escapeColumn,
                               high + " must be followed by a low surrogate escape");
                    }
                    // The second escape gets its own position, so bad hex digits in it are
                    // reported there. Four good digits that are not a low surrogate are blamed on
                    // the first escape, since the pair as a whole is wrong.
                    const int lowLine = line_, lowColumn = column_;
                    advance();
                    advance();
                    const uint32_t low = parseHex4(lowLine, lowColumn);
                    if (low < 0xDC00 || low > 0xDFFF) {
                        failAt(escapeLine, escapeColumn,
                               high + " must be followed by a low surrogate escape");
                    }
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, code);
                return;  // parseHex4 consumed the digits
            }
            default:
                // Only printable ASCII is quoted in the message. A byte from the middle of a
                // longer UTF-8 character, or a control character, would garble it.
                if (c > 0x20 && c < 0x7F) {
                    failAt(escapeLine, escapeColumn, std::string("unknown escape '\\") + c + "'");
                }
                failAt(escapeLine, escapeColumn, "unknown escape");
        }
        advance();
    }

    // Takes exactly four digits of either case, so "00e9" gives 14 * 16 + 9 = 233. The position
    // passed in is that of the backslash, so an error points at the whole escape rather than at
    // the bad digit.
    uint32_t parseHex4(int escapeLine, int escapeColumn) {
        uint32_t code = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = peek();
            uint32_t digit;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            } else {
                failAt(escapeLine, escapeColumn, "expected four hex digits after '\\u'");
            }
            code = code * 16 + digit;
            advance();
        }
        return code;
    }

    Json parseArray(int depth) {
        if (depth > maxDepth) fail("nesting deeper than " + std::to_string(maxDepth) + " levels");
        Json value = start();
        value.kind_ = Json::Kind::Array;
        advance();
        skipSpace();
        if (peek() == ']') {
            advance();
            return value;
        }
        while (true) {
            value.items_.push_back(parseValue(depth));
            skipSpace();
            if (peek() == ',') {
                advance();
                skipSpace();
                // A closing bracket right after the comma is the allowed trailing comma and falls
                // through to the shared exit. "[1,]" therefore has one item, while "[,]" fails
                // because an item is expected before any comma.
                if (peek() != ']') continue;
            } else if (peek() != ']') {
                fail("expected ',' or ']' after an item");
            }
            advance();
            return value;
        }
    }

    Json parseObject(int depth) {
        if (depth > maxDepth) fail("nesting deeper than " + std::to_string(maxDepth) + " levels");
        Json value = start();
        value.kind_ = Json::Kind::Object;
        advance();
        skipSpace();
        if (peek() == '}') {
            advance();
            return value;
        }
        std::unordered_set<std::string> keys;
        while (true) {
            if (peek() != '"') fail("expected a member name in double quotes");
            const int keyLine = line_, keyColumn = column_;
            std::string key = parseString();
            if (!keys.insert(key).second) failAt(keyLine, keyColumn, "duplicate key '" + key + "'");
            skipSpace();
            if (peek() != ':') fail("expected ':' after the member name");
            advance();
            skipSpace();
            Json member = parseValue(depth);
            // The member is parsed into a local first and moved in only when complete, so members_
            // grows in file order, which find and dump rely on.
            value.members_.emplace_back(std::move(key), std::move(member));
            skipSpace();
            if (peek() == ',') {
                advance();
                skipSpace();
                if (peek() != '}') continue;
            } else if (peek() != '}') {
                fail("expected ',' or '}' after a member");
            }
            advance();
            return value;
        }
    }

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1, column_ = 1;
    std::shared_ptr<const std::string> path_;
};

// Strings are copied out of `text` while parsing, so the returned document does not depend on the
// caller's buffer.
Json Json::parse(std::string_view text, std::string path) {
    return JsonParser(text, std::move(path)).parseDocument();
}

Json Json::parseFile(const std::string& path, std::size_t limit) {
    std::error_code error;
    // Tested first because some systems let a folder be opened as a stream and fail only on
    // reading, which would give a vaguer message. The error_code overload does not throw; if the
    // test itself fails, the open below reports the problem.
    if (std::filesystem::is_directory(path, error)) throw JsonError(path, 0, 0, "is a folder, not a file");
    // Binary mode keeps the bytes as they are on disk, so no newline translation changes the size
    // compared with `limit`.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw JsonError(path, 0, 0, std::string("cannot open the file (") + std::strerror(errno) + ")");
    std::string text;
    char buffer[65536];
    // The last block is usually short: read then reports failure although gcount is above zero,
    // and without the second test that tail would be lost.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, in.gcount());
        // Checked after each block, so even an endless source is held to at most `limit` plus one
        // buffer in memory. A file of exactly `limit` bytes passes.
        if (text.size() > limit)
            throw JsonError(path, 0, 0, "is longer than " + std::to_string(limit) + " bytes");
    }
    // The loop ends the same way at the end of the file and on a read error; only the bad bit
    // tells them apart. Without this test, half a file would be parsed as if it were whole.
    if (in.bad()) throw JsonError(path, 0, 0, "cannot read the file");
    return parse(text, path);
}

bool Json::asBool() const {
    if (kind_ != Kind::Bool) fail("expected true or false");
    return bool_;
}

double Json::asNumber() const {
    if (kind_ != Kind::Number) fail("expected a number");
    return number_;
}

int Json::asInt() const {
    // Integers are judged by value, not spelling: 3.0 and 1e3 are accepted, 2.5 is not.
    if (kind_ != Kind::Number || number_ != std::trunc(number_)) fail("expected an integer");
    // Must come before the cast, because converting a double outside the range of int is undefined
    // behaviour. With a 32-bit int, 2147483647 passes and 2147483648 fails.
    if (number_ < std::numeric_limits<int>::min() || number_ > std::numeric_limits<int>::max()) {
        fail("integer out of range");
    }
    return static_cast<int>(number_);
}

float Json::asFloat() const {
    const double value = asNumber();
    // Only magnitude is refused, such as 1e39. Loss of precision is accepted: 0.1 becomes a nearby
    // float.
    if (std::fabs(value) > std::numeric_limits<float>::max()) fail("number out of range for a float");
    return static_cast<float>(value);
}

// Returns a reference into this value, as asArray and asObject do, so it must not outlive the
// value or be kept across a change to it.
const std::string& Json::asString() const {
    if (kind_ != Kind::String) fail("expected a string");
    return string_;
}

const std::vector<Json>& Json::asArray() const {
    if (kind_ != Kind::Array) fail("expected an array");
    return items_;
}

const std::vector<Json::Member>& Json::asObject() const {
    if (kind_ != Kind::Object) fail("expected an object");
    return members_;
}

// A linear scan in member order. The parser, object() and set() all keep keys unique, so the first
// match is the only one. The pointer leads into the member vector, and a later set() that appends
// may move the members and leave it dangling.
const Json* Json::find(std::string_view key) const {
    for (const auto& [name, value] : asObject()) {
        if (name == key) return &value;
    }
    return nullptr;
}

// A member that is absent has no position of its own, so the error points at the start of the
// object that lacks it.
const Json& Json::at(std::string_view key) const {
    const Json* value = find(key);
    if (!value) fail("missing '" + std::string(key) + "'");
    return *value;
}

void Json::fail(const std::string& text) const {
    throw JsonError(*path_, line_, column_, text);
}

Json Json::boolean(bool value) {
    Json json;
    json.kind_ = Kind::Bool;
    json.bool_ = value;
    return json;
}

Json Json::number(double value) {
    // JSON has no spelling for these; refusing them here beats writing a file that cannot be read back.
    if (!std::isfinite(value)) throw std::invalid_argument("a JSON number must be finite");
    Json json;
    json.kind_ = Kind::Number;
    json.number_ = value;
    return json;
}

Json Json::string(std::string value) {
    Json json;
    json.kind_ = Kind::String;
    json.string_ = std::move(value);
    return json;
}

Json Json::array(std::vector<Json> items) {
    Json json;
    json.kind_ = Kind::Array;
    json.items_ = std::move(items);
    return json;
}

// Each pair is compared once, before the members are moved in. The cost grows with the square of
// the count, unlike the parser's hash set. A duplicate raises std::invalid_argument, which a
// handler for JsonError does not catch.
Json Json::object(std::vector<Member> members) {
    // The reader rejects duplicate keys, so a document built with one could not be read back.
    for (size_t i = 0; i < members.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (members[i].first == members[j].first) {
                throw std::invalid_argument("duplicate JSON key '" + members[i].first + "'");
            }
        }
    }
    Json json;
    json.kind_ = Kind::Object;
    json.members_ = std::move(members);
    return json;
}

// The wrong kind here is a std::logic_error, not a JsonError: it is a mistake in the calling code
// rather than in a document. A default-built Json is null, so start from array() before pushing.
void Json::push(Json item) {
    if (kind_ != Kind::Array) throw std::logic_error("Json::push on a value that is not an array");
    items_.push_back(std::move(item));
}

void Json::set(std::string key, Json value) {
    if (kind_ != Kind::Object) throw std::logic_error("Json::set on a value that is not an object");
    for (auto& [name, member] : members_) {
        if (name == key) {
            // Replacing keeps the member's place in the order; only a new key goes to the end. The
            // new value brings its own position and path, if it has one.
            member = std::move(value);
            return;
        }
    }
    members_.emplace_back(std::move(key), std::move(value));
}

// The output has no white space, for example {"a":[1,true]}. Comments and positions from a parsed
// file are not part of the tree's text, so they do not reappear.
std::string Json::dump() const {
    std::string out;
    writeValue(*this, out);
    return out;
}

}  // namespace fw
