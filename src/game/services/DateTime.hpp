#pragma once
// A calendar date and time of day, to the second, in the proleptic Gregorian calendar (no time zone).
// The locale's date routines count days from a fixed origin and hand these out.

#include <compare>
#include <cstdint>

struct DateTime {
    int year = 1;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to the month's length
    int hour = 0, minute = 0, second = 0;

    // Days from 1 January 1970 to this date's midnight, and seconds since that midnight.
    std::int64_t daysSinceEpoch() const;
    int secondOfDay() const { return hour * 3600 + minute * 60 + second; }
    // The date `days` days and `seconds` seconds after 1 January 1970, 00:00 (both may be negative).
    static DateTime fromEpoch(std::int64_t days, std::int64_t seconds = 0);

    // The same day of the month (clamped to the new month's length) `months` months later.
    DateTime addMonths(std::int64_t months) const;
    DateTime addYears(std::int64_t years) const { return addMonths(years * 12); }

    auto operator<=>(const DateTime&) const = default;
};
