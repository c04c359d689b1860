/*
 * Turns decimal text into numbers and floats back into text, apart from the process locale, since
 * the charconv functions ignore it. Both parsers trim white space, drop one plus sign and then
 * demand that the whole remainder is a number.
 */
#include "game/progress/DecimalText.hpp"

#include <charconv>
#include <cmath>

namespace {

std::string_view trimmed(std::string_view text) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<int> DecimalText::parseInt(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    int value = 0;
    // `from_chars` takes a leading minus but no plus, hence the removal above. For "12a" it stops
    // at the 'a', so `end` falls short and the text is refused; 2147483648 gives a range error.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> DecimalText::parseFloat(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    float value = 0;
    auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // `from_chars` also reads "inf" and "nan" as floats without an error, so finiteness needs its
    // own test.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string DecimalText::formatFloat(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}
