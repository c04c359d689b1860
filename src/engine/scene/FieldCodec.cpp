/*
 * Converts the JSON forms that need more than one accessor call: fixed-length number lists,
 * rotations, colours and references. Each function checks the shape first and reports a mismatch
 * through the value itself, so the error points at its place in the file.
 */
#include "engine/scene/FieldCodec.hpp"

#include <charconv>

namespace fw {

// The caller's `out` must have room for `count` floats; a list that is longer or shorter is
// refused before anything is written.
void readFloats(const Json& v, float* out, int count, const char* expected) {
    if (!v.isArray() || static_cast<int>(v.asArray().size()) != count)
        v.fail(std::string("expected ") + expected);
    for (int i = 0; i < count; ++i) out[i] = v.asArray()[static_cast<std::size_t>(i)].asFloat();
}

void FieldCodec<Quat>::read(const Json& v, LoadContext&, Quat& out) {
    float f[3];
    readFloats(v, f, 3, "Euler angles [x, y, z] in degrees");
    out = quatFromEuler(Vec3(f[0], f[1], f[2]));
}

void FieldCodec<Color>::read(const Json& v, LoadContext&, Color& out) {
    if (v.isString()) {
        const std::string& s = v.asString();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            v.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        float channels[4] = {1, 1, 1, 1};
        // Seven characters give three rounds and leave alpha at 1; nine give four. "#ff8000"
        // becomes 1, about 0.502, 0 and 1.
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            unsigned value = 0;
            const char* first = s.data() + 1 + i * 2;
            auto [end, error] = std::from_chars(first, first + 2, value, 16);
            // The end is compared too, because "1g" parses as 1 and merely stops early.
            if (error != std::errc() || end != first + 2) v.fail("expected hexadecimal digits in a colour");
            channels[i] = static_cast<float>(value) / 255.0f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return;
    }
    if (!v.isArray() || (v.asArray().size() != 3 && v.asArray().size() != 4))
        v.fail("expected a colour [r, g, b] or [r, g, b, a]");
    float channels[4] = {1, 1, 1, 1};
    // The list's own length is passed, so with three numbers the fourth channel keeps its 1.
    readFloats(v, channels, static_cast<int>(v.asArray().size()), "a colour");
    out = {channels[0], channels[1], channels[2], channels[3]};
}

// The result points into the JSON value, so it is valid only as long as the document is.
const std::string* referencePath(const Json& v) {
    if (v.isNull()) return nullptr;
    if (!v.isObject()) v.fail("expected a reference {\"ref\": \"path\"} or null");
    const Json& ref = v.at("ref");
    if (v.asObject().size() != 1) v.fail("a reference has only the key \"ref\"");
    return &ref.asString();
}

}  // namespace fw
