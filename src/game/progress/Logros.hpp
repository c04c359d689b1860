#pragma once
// The achievement catalogue: twenty keys, the platform identifier of each, and the grant that the
// game's rules call. An achievement is granted at most once per installation: "logro_" + key in the
// engine's preference store remembers it, whether or not a platform service heard of it.

#include <string>
#include <vector>

#include "game/progress/OrderedMap.hpp"

class Logros {
public:
    static inline const std::string unlock_farwest1 = "unlock_farwest1";
    static inline const std::string unlock_modern1 = "unlock_modern1";
    static inline const std::string unlock_industrial2 = "unlock_industrial2";
    static inline const std::string unlock_farwest2 = "unlock_farwest2";
    static inline const std::string unlock_modern2 = "unlock_modern2";
    static inline const std::string three_stars_6 = "three_stars_6";
    static inline const std::string three_stars_24 = "three_stars_24";
    static inline const std::string three_stars_100 = "three_stars_100";
    static inline const std::string play_10 = "play_10";
    static inline const std::string play_100 = "play_100";
    static inline const std::string play_500 = "play_500";
    static inline const std::string achieve_10000 = "achieve_10000";
    static inline const std::string blow_cow = "blow_cow";
    static inline const std::string blow_car = "blow_car";
    static inline const std::string no_passengers = "no_passengers";
    static inline const std::string too_much_gold = "too_much_gold";
    static inline const std::string no_tries = "no_tries";
    static inline const std::string blow_4_trains = "blow_4_trains";
    static inline const std::string diferent_stations_4 = "diferent_stations_4";
    static inline const std::string win_all = "win_all";

    // Key to platform identifier, in catalogue order; rebuilt from GPGSIds by `refreshPlatformIds`.
    static inline OrderedMap<std::string> achievements_android;
    static const std::vector<std::string> LogrosKeys;

    // Grants `code` unless this installation already has it; true when granted now.
    static bool setLogro(const std::string& code);
    // Progress on an incremental achievement; `current` and `total` are not used.
    static void addLogro(const std::string& code, int val, int current, int total);

    static void refreshPlatformIds();

    // The keys granted since start-up (or the last reset), in order: the run's report lists them.
    static inline std::vector<std::string> granted;
    static void reset() { granted.clear(); }
};
