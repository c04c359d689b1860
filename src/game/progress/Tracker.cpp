/*
 * Passes analytics calls on to one registered platform object, by method name and argument list.
 * The category methods fill in a fixed category and go through trackEvent, which like the other
 * direct calls tests `initialized` first. That flag stands for a non-null tracker, so it and the
 * pointer must change together.
 */
#include "game/progress/Tracker.hpp"

void Tracker::inicializar(std::shared_ptr<PlatformTracker> cAct) {
    // A null tracker is turned away without setting the flag, so a real one can still register
    // later.
    if (initialized || !cAct) return;
    androidTracker = std::move(cAct);
    initialized = true;
}

void Tracker::trackPageView(const std::string& page) {
    if (initialized) androidTracker->call("trackPageView", {page});
}

void Tracker::trackEvent(const std::string& category, const std::string& action, const std::string& label,
                         std::int64_t valor) {
    // The order of the list is the contract with the platform side, which gets the values without
    // names.
    if (initialized) androidTracker->call("trackEvent", {category, action, label, valor});
}

void Tracker::trackECommerce(const std::string& product, float price, const std::string& platform,
                             const std::string& currency) {
    if (initialized) androidTracker->call("trackECommerce", {product, price, platform, currency});
}

void Tracker::trackStop() {
    if (initialized) androidTracker->call("trackStop", {});
}

void Tracker::trackGUI(const std::string& action, const std::string& label) {
    // Categories without a `valor` parameter send 1, so each call counts as one.
    trackEvent("GUI", action, label, 1);
}

void Tracker::trackArcade(const std::string& action, const std::string& label) {
    trackEvent("Arcade", action, label, 1);
}

void Tracker::trackMultiplayer(const std::string& action, const std::string& label) {
    trackEvent("Multiplayer", action, label, 1);
}

void Tracker::trackEventos(const std::string& action, const std::string& label) {
    trackEvent("Eventos", action, label, 1);
}

void Tracker::trackTeamManager(const std::string& action, const std::string& label, std::int64_t valor) {
    trackEvent("TeamManager", action, label, valor);
}

void Tracker::trackRuleta(const std::string& action, const std::string& label, std::int64_t valor) {
    trackEvent("Ruleta", action, label, valor);
}

void Tracker::trackStore(const std::string& action, const std::string& label, std::int64_t valor) {
    trackEvent("Store", action, label, valor);
}

void Tracker::trackIAPs(const std::string& action, const std::string& label, std::int64_t valor) {
    trackEvent("IAPs", action, label, valor);
}

void Tracker::trackPopUps(const std::string& action, const std::string& label, std::int64_t valor) {
    trackEvent("PopUps", action, label, valor);
}

void Tracker::reset() {
    // Clearing the flag also lets inicializar accept a new tracker.
    initialized = false;
    androidTracker.reset();
}
