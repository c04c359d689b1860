#pragma once
// Moves the progress family's configuration values from the settings file into their class-wide
// homes: company and product (save folder), save pass phrase and salt (save file), the enciphered
// entries' pass phrase, the leaderboard and achievement identifiers and the analytics key.
//
// Settings keys: "company", "product", "save_pass_phrase", "cipher_salt", "encryption_key" (all
// required, not empty), "analytics_key", and one key per GPGSIds constant (e.g.
// "leaderboard_all_world_stars", "achievement_dust__guns"; missing ones are empty).

namespace fw {
class Settings;
}

class ProgressSettings {
public:
    // Throws std::runtime_error naming the first required key that is missing or empty; nothing is
    // changed then.
    static void apply(const fw::Settings& settings);
};
