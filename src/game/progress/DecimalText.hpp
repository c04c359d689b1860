#pragma once
// Numbers as the preference tables store them: decimal text, read back the way the platform the
// save format comes from reads it (surrounding white space and a leading sign allowed).

#include <optional>
#include <string>
#include <string_view>

class DecimalText {
public:
    // A whole number that fits 32 bits, or nothing.
    static std::optional<int> parseInt(std::string_view text);
    // A decimal number with optional fraction and exponent, or nothing.
    static std::optional<float> parseFloat(std::string_view text);
    // The shortest text that reads back as the same float.
    static std::string formatFloat(float value);
};
