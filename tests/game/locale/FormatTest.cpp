/*
 * Checks how the locale manager turns numbers, money, times and dates into exact text, and day
 * counts into calendar dates. Separators and words are class-wide state, so results depend on what
 * was loaded first: one test formats with no table at all, while the next stores Spanish and loads
 * it before its cases run. The last compares DateTime values and day counts instead of text.
 */
#include "LocaleFixture.hpp"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

// One call and the text it must give. The call is held back until check() reaches it.
struct FormatCase {
    const char* what;
    std::function<std::string()> format;
    const char* expected;
};

void check(const std::vector<FormatCase>& cases) {
    // EXPECT_EQ lets the loop go on after a mismatch, so one run shows every wrong case, told
    // apart by its label.
    for (const FormatCase& c : cases) EXPECT_EQ(c.format(), c.expected) << c.what;
}

using LM = LocaleManager;

}  // namespace

// Before any table has loaded: "," groups thousands and "." marks decimals.
TEST_F(LocaleTest, NumbersBeforeAnyTableHasLoaded) {
    // With no decimals the value is floored, so 999.9 gives 999 but -999.9 gives -1,000; with
    // decimals it is rounded from the float's exact value. Grouping follows rounding: 999.999
    // becomes 1000.00 and only then gets its comma. In text the sign is no digit, so -123 gets no
    // separator. With 5 as last argument, the digits forms give five characters, minus and suffix
    // included but not the dollar sign: -1.2M, $1.23M.
    check({
        {"1234.5, 2 decimals", [] { return LM::formatNumber(1234.5f, 2); }, "1,234.50"},
        {"999.9, 0 decimals", [] { return LM::formatNumber(999.9f, 0); }, "999"},
        {"-999.9, 0 decimals (floor)", [] { return LM::formatNumber(-999.9f, 0); }, "-1,000"},
        {"1234567.0, 0 decimals", [] { return LM::formatNumber(1234567.0f, 0); }, "1,234,567"},
        {"0.125, 2 decimals: half away from zero", [] { return LM::formatNumber(0.125f, 2); }, "0.13"},
        {"1.005, 2 decimals: its float is 1.00499999523", [] { return LM::formatNumber(1.005f, 2); }, "1.00"},
        {"123456789, 0 decimals: its float is 123456792", [] { return LM::formatNumber(123456789.0f, 0); },
         "123,456,792"},
        {"9.999, 2 decimals: carries", [] { return LM::formatNumber(9.999f, 2); }, "10.00"},
        {"999.999, 2 decimals: carries into a group", [] { return LM::formatNumber(999.999f, 2); },
         "1,000.00"},
        {"-1234.5, 1 decimal", [] { return LM::formatNumber(-1234.5f, 1); }, "-1,234.5"},
        {"-0.001, 2 decimals: no minus zero", [] { return LM::formatNumber(-0.001f, 2); }, "0.00"},
        {"-0.5, 0 decimals", [] { return LM::formatNumber(-0.5f, 0); }, "-1"},
        {"-0.0, 0 decimals", [] { return LM::formatNumber(-0.0f, 0); }, "0"},
        {"negative decimals are none", [] { return LM::formatNumber(12.7f, -3); }, "12"},
        {"NaN", [] { return LM::formatNumber(std::numeric_limits<float>::quiet_NaN(), 2); }, "NaN"},
        {"int 1234567", [] { return LM::formatNumber(std::int64_t{1234567}); }, "1,234,567"},
        {"int -1234", [] { return LM::formatNumber(std::int64_t{-1234}); }, "-1,234"},
        {"int 0", [] { return LM::formatNumber(std::int64_t{0}); }, "0"},
        {"text -123", [] { return LM::formatNumber(std::string_view("-123")); }, "-123"},
        {"text -1234", [] { return LM::formatNumber(std::string_view("-1234")); }, "-1,234"},
        {"text 123456", [] { return LM::formatNumber(std::string_view("123456")); }, "123,456"},
        {"empty text", [] { return LM::formatNumber(std::string_view("")); }, ""},
        {"short 1000, 1", [] { return LM::formatNumberShort(1000, 1); }, "1,000"},
        {"short 1500, 1", [] { return LM::formatNumberShort(1500, 1); }, "1.5K"},
        {"short 250000, 1", [] { return LM::formatNumberShort(250000, 1); }, "250K"},
        {"short 2500000, 1", [] { return LM::formatNumberShort(2500000, 1); }, "2.5M"},
        {"short 2.5e9, 2", [] { return LM::formatNumberShort(2.5e9f, 2); }, "2.50B"},
        {"short -5000, 1: negatives are not scaled", [] { return LM::formatNumberShort(-5000, 1); },
         "-5,000.0"},
        {"digits -1234567, 2, 5", [] { return LM::formatNumberShortDigits(-1234567, 2, 5); }, "-1.2M"},
        {"digits 1234567, 2, 9", [] { return LM::formatNumberShortDigits(1234567, 2, 9); }, "1.235M"},
        {"digits 999, 2, 3", [] { return LM::formatNumberShortDigits(999, 2, 3); }, "999"},
        {"digits 1500, 0, 1", [] { return LM::formatNumberShortDigits(1500, 0, 1); }, "1K"},
        {"MHz 999, 0", [] { return LM::formatNumberShortMHz(999, 0); }, "999 MHz"},
        {"MHz 1500, 1", [] { return LM::formatNumberShortMHz(1500, 1); }, "1.5 GHz"},
        {"money 1234.5", [] { return LM::formatMoney(1234.5f); }, "$1,234.50"},
        {"money short 2500000", [] { return LM::formatMoneyShort(2500000); }, "$2M"},
        {"money short 1500, 1", [] { return LM::formatMoneyShortDecimals(1500, 1); }, "$1.5K"},
        {"money digits 1234567, 2, 5", [] { return LM::formatMoneyShortDigits(1234567, 2, 5); }, "$1.23M"},
    });
    // The result is the scaled value less its whole part: 1500 is 1.5 thousand and leaves 0.5,
    // 2750000 is 2.75 million and leaves 0.75.
    EXPECT_FLOAT_EQ(LM::formatNumberShortDecimals(1500), 0.5f);
    EXPECT_FLOAT_EQ(LM::formatNumberShortDecimals(2750000), 0.75f);
    EXPECT_FLOAT_EQ(LM::formatNumberShortDecimals(3.5e9f), 0.0f);  // no billions step: 3500 - 3500
    EXPECT_TRUE(engine.log().lines().empty());                     // formatting loads no table
}

TEST_F(LocaleTest, NumbersTimesAndDatesInTheLoadedLanguage) {
    // The table must be on disk before start() loads it.
    writeTable(kTable);
    start("es");
    // A day is 1.0, so 0.3125 is 7.5 hours; formatTime keeps the point although Spanish numbers
    // use a comma. Time left drops the seconds: 0.999 days is 23 h 58.56 min and shows 23:58. The
    // default date takes its month name from the table, while MMMM and dddd give English names
    // even with Spanish loaded.
    check({
        {"1234.5, 2 decimals", [] { return LM::formatNumber(1234.5f, 2); }, "1.234,50"},
        {"short 1500, 1", [] { return LM::formatNumberShort(1500, 1); }, "1,5K"},
        {"money 1234567.25", [] { return LM::formatMoney(1234567.25f); }, "$1.234.567,25"},
        {"time 0.3125 days", [] { return LM::formatTime(0.3125f); }, "7.5 h"},
        {"time 2 days", [] { return LM::formatTime(2.0f); }, "48 h"},
        {"time 0.0021 days rounds to 0.1 h", [] { return LM::formatTime(0.0021f); }, "0.1 h"},
        {"left 0.3125", [] { return LM::formatTimeLeft(0.3125f); }, "07:30"},
        {"left 1.5", [] { return LM::formatTimeLeft(1.5f); }, "1 días 12:00"},
        {"left 0.999: no days", [] { return LM::formatTimeLeft(0.999f); }, "23:58"},
        {"left 2.0", [] { return LM::formatTimeLeft(2.0f); }, "2 días 00:00"},
        {"left -0.1: negatives as 0", [] { return LM::formatTimeLeft(-0.1f); }, "00:35"},
        {"date day 31, default", [] { return LM::formatDate(31.0f, "default"); }, "febrero 01"},
        {"date day -1, default", [] { return LM::formatDate(-1.0f, "default"); }, "diciembre 31"},
        {"date day 40.75, pattern", [] { return LM::formatDate(40.75f, "dd/MM/yyyy HH:mm:ss"); },
         "10/02/2005 18:00:00"},
        {"date quoted text", [] { return LM::formatDate(0.5f, "'day' d MMMM yy, h tt"); },
         "day 1 January 05, 12 PM"},
        {"date weekday", [] { return LM::formatDate(0.0f, "dddd ddd"); }, "Saturday Sat"},
    });
}

TEST_F(LocaleTest, DatesCountFromTheFirstOfJanuary2005) {
    // Month 1 of year 0 is January 2005, so month 0 is the December before. Both offsets add up:
    // (14, 1) is 13 months and one year later, February 2007; (-11, -5) is 12 months and five
    // years earlier, January 1999.
    EXPECT_EQ(LM::formatDate(0, 0), (DateTime{2004, 12, 1}));
    EXPECT_EQ(LM::formatDate(1, 0), (DateTime{2005, 1, 1}));
    EXPECT_EQ(LM::formatDate(14, 1), (DateTime{2007, 2, 1}));
    EXPECT_EQ(LM::formatDate(-11, -5), (DateTime{1999, 1, 1}));
    EXPECT_EQ(LM::getDateTime(1.5f), (DateTime{2005, 1, 2, 12, 0, 0}));
    EXPECT_EQ(LM::getDateTime(-0.25f), (DateTime{2004, 12, 31, 18, 0, 0}));
    // The years 2005 to 2008 take 1461 days; the 59 left over are January and February of 2009.
    EXPECT_EQ(LM::getDateTime(366.0f + 365 + 365 + 365 + 59), (DateTime{2009, 3, 1}));  // 2008 is a leap year
    // The calendar's ends hold, instead of wrapping or failing.
    EXPECT_EQ(LM::formatDate(1, 2'000'000'000), (DateTime{9999, 12, 31, 23, 59, 59}));
    EXPECT_EQ(LM::getDateTime(-1e30f), (DateTime{1, 1, 1}));
    EXPECT_FLOAT_EQ(LM::DeFormatDate(DateTime{2005, 1, 2, 12, 0, 0}), 1.5f);
    EXPECT_FLOAT_EQ(LM::DeFormatDate(DateTime{2004, 12, 1}), -31.0f);
    EXPECT_FLOAT_EQ(LM::DeFormatDate(LM::getDateTime(100.25f)), 100.25f);
}
