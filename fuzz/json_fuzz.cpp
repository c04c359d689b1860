// Any bytes either parse or fail with a JsonError, never a crash, a hang or a stack overflow. What parses
// has positions inside the input and dumps to a document that reads back to the same dump.

#include "FuzzCheck.hpp"
#include "engine/core/Json.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void walk(const fw::Json& value, int lines) {
    fuzzCheck(value.line() >= 1 && value.line() <= lines && value.column() >= 1);
    if (value.isArray()) {
        for (const fw::Json& item : value.asArray()) walk(item, lines);
    } else if (value.isObject()) {
        for (const auto& member : value.asObject()) walk(member.second, lines);
    } else if (value.isNumber()) {
        try {
            value.asInt();
        } catch (const fw::JsonError& error) {
            fuzzCheck(error.line() == value.line() && error.column() == value.column());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fw::Json json;
    try {
        json = fw::Json::parse(text, "fuzz.json");
    } catch (const fw::JsonError& error) {
        fuzzCheck(error.line() >= 1 && error.column() >= 1);
        return 0;
    }
    int lines = 1;
    for (char c : text) lines += c == '\n';
    walk(json, lines);
    // Outside the try: a dump that does not read back escapes as an exception and stops the fuzzer.
    const std::string dump = json.dump();
    fuzzCheck(fw::Json::parse(dump, "dump").dump() == dump);
    return 0;
}
