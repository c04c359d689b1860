/*
 * Brings a stored text or integer into the range of its key. A caller asks rangeOf first and, when
 * the key is known, passes the range to read for a text or to checked for an integer. Both clamp
 * to the nearer end and leave the warning to report, which shares one set of already reported keys
 * between them.
 */
#include "game/progress/KnownKeys.hpp"

#include <charconv>
#include <climits>

#include "engine/core/Log.hpp"
#include "engine/core/Utf8.hpp"
#include "game/progress/LevelSelection.hpp"

namespace {

// A whole number in the form the tables store (white space around, a leading sign), saturated
// at the ends of 64 bits rather than refused for its size.
std::optional<long long> wholeNumber(std::string_view text) {
    // Spelled out because std::isspace depends on the locale and is undefined for negative char
    // values.
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // std::from_chars accepts a leading '-' but no '+', so one '+' is removed here: " +7 " reads
    // as 7.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Tested before the overflow, since from_chars consumes all the digits even when they do not
    // fit: a long run of digits goes on to be saturated, while "12abc" is refused.
    if (end != text.data() + text.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) return text.front() == '-' ? LLONG_MIN : LLONG_MAX;
    if (error != std::errc()) return std::nullopt;
    return value;
}

// A leading zero is refused, because the game builds its keys with std::to_string: "7" is an
// index, "07" is not.
bool isIndex(std::string_view text, int low, int high) {
    if (text.empty() || text.size() > 2 || (text.size() == 2 && text[0] == '0')) return false;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

}  // namespace

// Worlds count from 0 and positions from 1 in the key: "LevelComplete_3_12" is world 3, position
// 12, while "LevelComplete_3_25" has no range.
std::optional<KnownKeys::Range> KnownKeys::rangeOf(std::string_view key) {
    constexpr std::string_view level = "LevelComplete_";
    if (key.starts_with(level)) {
        const std::string_view rest = key.substr(level.size());
        const std::size_t cut = rest.find('_');
        if (cut != std::string_view::npos &&
            isIndex(rest.substr(0, cut), 0, LevelSelection::worldCount - 1) &&
            isIndex(rest.substr(cut + 1), 1, LevelSelection::positionCount))
            return Range{0, 4};
        return std::nullopt;
    }
    if (key == "NumberSkipsLeft") return Range{0, 3};
    if (key.starts_with("intents_left_")) return Range{0, 99999};
    if (key == "total_tries" || key == "total_stars_tries" || key == "fallos") return Range{0, INT_MAX};
    if (key == "GameAudio") return Range{0, 1};
    return std::nullopt;
}

// With the range 0 to 4, "7" gives 4, "-2" gives 0 and "abc" gives the fallback, which is returned
// as passed, without a range check.
int KnownKeys::read(std::string_view key, const Range& range, std::string_view text, int fallback,
                    fw::Log& log) {
    const std::optional<long long> value = wholeNumber(text);
    if (!value) {
        report(key, text, "its default " + std::to_string(fallback), log);
        return fallback;
    }
    if (*value < range.low || *value > range.high) {
        const int nearest = *value < range.low ? range.low : range.high;
        report(key, text, std::to_string(nearest), log);
        return nearest;
    }
    return static_cast<int>(*value);
}

int KnownKeys::checked(std::string_view key, const Range& range, int value, fw::Log& log) {
    if (value >= range.low && value <= range.high) return value;
    const int nearest = value < range.low ? range.low : range.high;
    report(key, std::to_string(value), std::to_string(nearest), log);
    return nearest;
}

// Remembers the key alone, so a second, different bad value under it stays silent. The cut counts
// bytes and may split a character, which is why the repair follows it.
void KnownKeys::report(std::string_view key, std::string_view text, const std::string& readAs, fw::Log& log) {
    if (reported_.contains(key)) return;
    reported_.emplace(key);
    // The stored text is outside input: cut, so that a huge value does not make a huge log line.
    std::string shown = fw::repairUtf8(std::string(text.substr(0, 40)));
    if (text.size() > 40) shown += "...";
    log.warning("preference " + std::string(key) + " holds \"" + shown +
                "\", which it cannot hold; read as " + readAs);
}
