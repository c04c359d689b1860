#pragma once
// Analytics forwarding. Once a platform tracker object is registered, each call invokes one of its
// methods by name ("trackPageView", "trackEvent", "trackECommerce", "trackStop") with the arguments
// in the documented order; until then every call does nothing. The game registers none.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class Tracker {
public:
    using Argument = std::variant<std::string, std::int64_t, float>;
    // The platform side: receives each call by method name.
    class PlatformTracker {
    public:
        virtual ~PlatformTracker() = default;
        virtual void call(const std::string& method, const std::vector<Argument>& arguments) = 0;
    };

    static inline bool initialized = false;
    // The analytics account identifier, a setting (see ProgressSettings); no operation reads it.
    static inline std::string ANALYTICS_KEY;
    static inline std::shared_ptr<PlatformTracker> androidTracker;

    // Registers the tracker; later registrations are ignored.
    static void inicializar(std::shared_ptr<PlatformTracker> cAct);
    static void trackPageView(const std::string& page);
    static void trackEvent(const std::string& category, const std::string& action, const std::string& label,
                           std::int64_t valor);
    static void trackECommerce(const std::string& product, float price, const std::string& platform,
                               const std::string& currency);
    static void trackStop();
    static void trackGUI(const std::string& action, const std::string& label);
    static void trackArcade(const std::string& action, const std::string& label);
    static void trackMultiplayer(const std::string& action, const std::string& label);
    static void trackEventos(const std::string& action, const std::string& label);
    static void trackTeamManager(const std::string& action, const std::string& label, std::int64_t valor);
    static void trackRuleta(const std::string& action, const std::string& label, std::int64_t valor);
    static void trackStore(const std::string& action, const std::string& label, std::int64_t valor);
    static void trackIAPs(const std::string& action, const std::string& label, std::int64_t valor);
    static void trackPopUps(const std::string& action, const std::string& label, std::int64_t valor);

    // Unregisters (tests; the game never does).
    static void reset();
};
