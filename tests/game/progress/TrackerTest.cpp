/*
 * Checks that the static tracker calls reach a platform tracker as a method name and a list of
 * typed arguments. A recorder turns each call into one line, so one comparison covers order,
 * names, types and values. Calls made before a tracker is registered are dropped, and the first
 * one registered stays in use when a second is offered.
 */
#include "game/progress/Tracker.hpp"

#include "ProgressFixture.hpp"

namespace {

// A platform tracker that writes down each call it receives.
class Recorder : public Tracker::PlatformTracker {
public:
    std::vector<std::string> calls;
    void call(const std::string& method, const std::vector<Tracker::Argument>& arguments) override {
        std::string line = method;
        for (const Tracker::Argument& a : arguments) {
            line += " ";
            // get_if gives null unless the variant holds exactly that type, so at most one of
            // these lines adds text. The letter keeps an integer apart from a float, and to_string
            // writes 0.5 as 0.500000.
            if (auto* s = std::get_if<std::string>(&a)) line += "s:" + *s;
            if (auto* i = std::get_if<std::int64_t>(&a)) line += "i:" + std::to_string(*i);
            if (auto* f = std::get_if<float>(&a)) line += "f:" + std::to_string(*f);
        }
        calls.push_back(line);
    }
};

class TrackerTest : public ProgressFixture {};

TEST_F(TrackerTest, CallsReachTheFirstRegisteredTrackerByName) {
    Tracker::trackPageView("before");  // nothing registered: silent
    auto first = std::make_shared<Recorder>();
    auto second = std::make_shared<Recorder>();
    Tracker::inicializar(first);
    Tracker::inicializar(second);
    Tracker::trackPageView("level_industrial_04_30");
    // 5000000000 does not fit in 32 bits, so a narrower step on the way would change the recorded
    // number.
    Tracker::trackEvent("c", "a", "l", 5000000000LL);
    Tracker::trackECommerce("skip", 0.5f, "android", "EUR");
    Tracker::trackStop();
    // These two arrive as trackEvent, with GUI or Store as the first argument. The caller gives
    // trackGUI no number, and the tracker sends 1.
    Tracker::trackGUI("open", "settings");
    Tracker::trackStore("buy", "pack", 3);
    EXPECT_EQ(first->calls, (std::vector<std::string>{
                                "trackPageView s:level_industrial_04_30",
                                "trackEvent s:c s:a s:l i:5000000000",
                                "trackECommerce s:skip f:0.500000 s:android s:EUR",
                                "trackStop",
                                "trackEvent s:GUI s:open s:settings i:1",
                                "trackEvent s:Store s:buy s:pack i:3",
                            }));
    EXPECT_TRUE(second->calls.empty());
    EXPECT_EQ(Tracker::ANALYTICS_KEY, "UA-31415926-5");
}

}  // namespace
