#pragma once
// The platform identifiers of the game's achievements and leaderboards, named as the platform's
// console lists them. The identifiers are assigned by the console for the product, so they are
// settings (see ProgressSettings) and empty until the settings are applied.

#include <array>
#include <string>

class GPGSIds {
public:
    static inline std::string achievement_dust__guns;
    static inline std::string achievement_modern_times;
    static inline std::string achievement_rebuild;
    static inline std::string achievement_iron_horses;
    static inline std::string achievement_skyscrapers;
    static inline std::string achievement_swype;
    static inline std::string achievement_fast_thoughts;
    static inline std::string achievement_mvp;
    static inline std::string achievement_supporter;
    static inline std::string achievement_train_fan;
    static inline std::string achievement_train_lover;
    static inline std::string achievement_scrooge_mcduck;
    static inline std::string achievement_butcher;
    static inline std::string achievement_rail_car;
    static inline std::string achievement_free_seat;
    static inline std::string achievement_all_in;
    static inline std::string achievement_train_delay;
    static inline std::string achievement_pyromaniac;
    static inline std::string achievement_colorblind;
    static inline std::string achievement_train_king;
    static inline std::string leaderboard_all_world_stars;
    static inline std::string leaderboard_level_progression;

    struct Field {
        const char* name;  // the constant's name, also its key in the settings file
        std::string* value;
    };
    static const std::array<Field, 22> fields;
};
