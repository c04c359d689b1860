/*
 * Converts between calendar dates and day counts with std::chrono's calendar types, and steps
 * dates by whole months. fromEpoch and addMonths share floorDiv so that negative counts land on
 * the right earlier day or year.
 */
#include "game/services/DateTime.hpp"

#include <chrono>

namespace {

using namespace std::chrono;

// Integer division truncates toward zero; this rounds down, so -1 over 86400 is -1, not 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::int64_t DateTime::daysSinceEpoch() const {
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    return sys_days(date).time_since_epoch().count();
}

DateTime DateTime::fromEpoch(std::int64_t days, std::int64_t seconds) {
    // days must take its carry before seconds is reduced: (0, -1) becomes day -1, second 86399,
    // which is 31 December 1969, 23:59:59.
    days += floorDiv(seconds, 86400);
    seconds -= floorDiv(seconds, 86400) * 86400;
    const year_month_day date{sys_days(std::chrono::days(days))};
    DateTime t;
    t.year = static_cast<int>(date.year());
    t.month = static_cast<int>(static_cast<unsigned>(date.month()));
    t.day = static_cast<int>(static_cast<unsigned>(date.day()));
    t.hour = static_cast<int>(seconds / 3600);
    t.minute = static_cast<int>(seconds / 60 % 60);
    t.second = static_cast<int>(seconds % 60);
    return t;
}

DateTime DateTime::addMonths(std::int64_t months) const {
    // Counts months from year 0: 31 January 2023 plus 1 gives 24277, so year 2023, month 2, and
    // the day drops to 28.
    const std::int64_t index = static_cast<std::int64_t>(year) * 12 + (month - 1) + months;
    DateTime t = *this;
    t.year = static_cast<int>(floorDiv(index, 12));
    t.month = static_cast<int>(index - floorDiv(index, 12) * 12) + 1;
    const unsigned last = static_cast<unsigned>(year_month_day_last{
        std::chrono::year(t.year), month_day_last{std::chrono::month(static_cast<unsigned>(
                                       t.month))}}.day());
    if (static_cast<unsigned>(t.day) > last) t.day = static_cast<int>(last);
    return t;
}
