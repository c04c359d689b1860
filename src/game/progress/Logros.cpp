/*
 * Grants achievements once and passes progress on to the service. setLogro looks for a marker in
 * the engine's store and, when it is unset, reports the key, sets the marker and adds the key to
 * this run's list. addLogro forwards its amount without reading or setting the marker, so it may
 * be called repeatedly for one key.
 */
#include "game/progress/Logros.hpp"

#include "engine/platform/PreferenceStore.hpp"
#include "game/progress/GPGSIds.hpp"
#include "game/progress/GameServicesBase.hpp"
#include "game/progress/PlayerPrefsCustom.hpp"

// Copies the header's inline strings, which are initialised before this list because the header is
// included above it.
const std::vector<std::string> Logros::LogrosKeys = {
    unlock_farwest1,
    unlock_modern1,
    unlock_industrial2,
    unlock_farwest2,
    unlock_modern2,
    three_stars_6,
    three_stars_24,
    three_stars_100,
    play_10,
    play_100,
    play_500,
    achieve_10000,
    blow_cow,
    blow_car,
    no_passengers,
    too_much_gold,
    no_tries,
    blow_4_trains,
    diferent_stations_4,
    win_all,
};

bool Logros::setLogro(const std::string& code) {
    fw::PreferenceStore& store = PlayerPrefsCustom::engineStore();
    // Any value but 0 counts as granted. The code is not compared with LogrosKeys.
    if (store.getInt("logro_" + code, 0) != 0) return false;
    // The key itself goes to the service, not its platform identifier.
    GameServicesBase::setAchievement(code);
    // Set after the service call, so that a call that throws leaves the marker unset and a later
    // setLogro tries again.
    store.setInt("logro_" + code, 1);
    granted.push_back(code);
    return true;
}

void Logros::addLogro(const std::string& code, int val, int, int) {
    GameServicesBase::addAchievement(code, val);
}

void Logros::refreshPlatformIds() {
    // Emptying the map first makes its order follow the calls below, which is the order of
    // LogrosKeys. The identifiers are copied, so a later change in GPGSIds shows only after
    // another call.
    achievements_android.clear();
    achievements_android.set(unlock_farwest1, GPGSIds::achievement_dust__guns);
    achievements_android.set(unlock_modern1, GPGSIds::achievement_modern_times);
    achievements_android.set(unlock_industrial2, GPGSIds::achievement_rebuild);
    achievements_android.set(unlock_farwest2, GPGSIds::achievement_iron_horses);
    achievements_android.set(unlock_modern2, GPGSIds::achievement_skyscrapers);
    achievements_android.set(three_stars_6, GPGSIds::achievement_swype);
    achievements_android.set(three_stars_24, GPGSIds::achievement_fast_thoughts);
    achievements_android.set(three_stars_100, GPGSIds::achievement_mvp);
    achievements_android.set(play_10, GPGSIds::achievement_supporter);
    achievements_android.set(play_100, GPGSIds::achievement_train_fan);
    achievements_android.set(play_500, GPGSIds::achievement_train_lover);
    achievements_android.set(achieve_10000, GPGSIds::achievement_scrooge_mcduck);
    achievements_android.set(blow_cow, GPGSIds::achievement_butcher);
    achievements_android.set(blow_car, GPGSIds::achievement_rail_car);
    achievements_android.set(no_passengers, GPGSIds::achievement_free_seat);
    achievements_android.set(too_much_gold, GPGSIds::achievement_all_in);
    achievements_android.set(no_tries, GPGSIds::achievement_train_delay);
    achievements_android.set(blow_4_trains, GPGSIds::achievement_pyromaniac);
    achievements_android.set(diferent_stations_4, GPGSIds::achievement_colorblind);
    achievements_android.set(win_all, GPGSIds::achievement_train_king);
}
