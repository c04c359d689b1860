#pragma once
// The values the game's own integer keys can hold, checked whenever one is read. A stored value is
// outside input (a hand-edited save file or store, another version of the game): one outside its
// key's range would otherwise become a count (a million stars drawn) or an error every frame (a
// number too large for 32 bits). It is reported once and read as the nearest value in range; a
// text that is no number at all is read as the reader's default.

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace fw {
class Log;
}

class KnownKeys {
public:
    struct Range {
        int low, high;
    };

    // The range of a key the game reads as an integer; nothing for any other key.
    //   "LevelComplete_" w "_" p      0 to 4 (stars + 1)
    //   "NumberSkipsLeft"             0 to 3
    //   "intents_left_" scene         0 to 99999 (what a level set-up grants)
    //   "total_tries", "total_stars_tries", "fallos"   0 and up
    //   "GameAudio"                   0 to 1
    static std::optional<Range> rangeOf(std::string_view key);

    // `text`, the stored value of a known `key`, as a value in its range; `fallback` when the text
    // is no whole number. Reported on `log` once per key and run.
    static int read(std::string_view key, const Range& range, std::string_view text, int fallback,
                    fw::Log& log);
    // The same for a value stored as an integer.
    static int checked(std::string_view key, const Range& range, int value, fw::Log& log);

    // Forgets which keys were reported (tests; each run starts with none).
    static void reset() { reported_.clear(); }

private:
    static void report(std::string_view key, std::string_view text, const std::string& readAs, fw::Log& log);
    static inline std::set<std::string, std::less<>> reported_;
};
