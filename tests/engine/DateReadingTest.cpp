/*
 * Checks ReadDate, which turns a cell's text into a day number under the date format of the
 * reading settings, and EncodeDate, which gives the day number of a calendar date. Whole days
 * count from 30 December 1899, and the time of day adds a fraction of a day, so each expected
 * value is a day number plus hours, minutes and seconds built from the constants below. Tests pass
 * "today" straight to ReadDate, while AsDate takes it from the clock installed with SetClock.
 */
#include "engine/Clock.h"
#include "engine/DateReading.h"
#include "engine/ImportDataHelper.h"
#include "engine/ImportError.h"

#include "support/RunData.h"

#include <gtest/gtest.h>

#include <optional>

namespace brugwerk {
namespace {

using test::RunData;

// "Today" of every case: 15 June 2025, 09:00.
const TLocalDateTime Today{2025, 6, 15, 9, 0, 0};

// Expected times are sums of these fractions, which binary floating point does not hold exactly,
// so the cases compare within 1e-9.
constexpr double Hour = 1.0 / 24;
constexpr double Minute = Hour / 60;
constexpr double Second = Minute / 60;

struct Case {
    std::string dateFormat;
    std::string text;
    std::optional<double> expected;   // none: refused
};

// With Today in 2025, a two-digit year falls between 1975 and 2074, so 74 reads as 2074 (63586)
// and 75 as 1975 (27426). A date without a year takes 2025, so 31-12 gives 46022.
const std::vector<Case> cases = {
    // Day-month-year under the default format.
    {"dd-mm-yyyy", "31-12-2013", 41639},
    {"dd-mm-yyyy", "31/12/2013", std::nullopt},
    {"dd/mm/yyyy", "31/12/2013", 41639},
    {"dd\\mm\\yyyy", "31\\12\\2013", 41639},
    {"dd-mm-yyyy", " 31-12-2013 ", 41639},
    {"dd-mm-yyyy", "01-02-2013", 41306},
    // Two-digit years: fifty years back from 2025 up to 49 ahead.
    {"dd-mm-yyyy", "1-2-13", 41306},
    {"dd-mm-yyyy", "1-2-74", 63586},
    {"dd-mm-yyyy", "1-2-75", 27426},
    {"dd-mm-yyyy", "1-2-013", *EncodeDate(13, 2, 1)},   // three digits: as written
    // A date without a year is in the current year.
    {"dd-mm-yyyy", "31-12", 46022},
    {"mm-dd-yyyy", "12-31", 46022},
    {"yyyy-mm-dd", "12-31", 46022},
    // The first of d, m, y, e decides the order.
    {"mm/dd/yyyy", "12/31/2013", 41639},
    {"MM/DD/YY", "12/31/13", 41639},
    {"yyyy-mm-dd", "2013-12-31", 41639},
    {"ee/mm/dd", "13/12/31", 41639},
    {"", "12 31 2013", 41639},   // no letter: month-day-year, blank separator
    {"", "12-31-2013", std::nullopt},
    // Leap years and ranges.
    {"dd-mm-yyyy", "29-02-2012", 40968},
    {"dd-mm-yyyy", "29-02-2000", 36585},
    {"dd-mm-yyyy", "29-02-2013", std::nullopt},
    {"dd-mm-yyyy", "29-02-1900", std::nullopt},
    {"dd-mm-yyyy", "31-02-2013", std::nullopt},
    {"dd-mm-yyyy", "31-04-2013", std::nullopt},
    {"dd-mm-yyyy", "0-12-2013", std::nullopt},
    {"dd-mm-yyyy", "1-13-2013", std::nullopt},
    {"dd-mm-yyyy", "1-0-2013", std::nullopt},
    {"dd-mm-yyyy", "1-1-0000", std::nullopt},
    // Times of day, with a date and alone.
    {"dd-mm-yyyy", "31-12-2013 10:30", 41639 + 10 * Hour + 30 * Minute},
    {"dd-mm-yyyy", "31-12-2013  23:59:59 ", 41639 + 23 * Hour + 59 * Minute + 59 * Second},
    {"dd-mm-yyyy", "31-12 10:30", 46022 + 10 * Hour + 30 * Minute},
    {"", "12 31 10:30", 46022 + 10 * Hour + 30 * Minute},
    {"dd-mm-yyyy", "10:30", 10 * Hour + 30 * Minute},
    {"dd-mm-yyyy", " 0:00:01", Second},
    {"dd-mm-yyyy", "29-12-1899 06:00", -1.25},   // before day 0 the time counts away from it
    {"dd-mm-yyyy", "24:00", std::nullopt},
    {"dd-mm-yyyy", "10:60", std::nullopt},
    {"dd-mm-yyyy", "10:30:60", std::nullopt},
    {"dd-mm-yyyy", "10", std::nullopt},
    {"dd-mm-yyyy", "10:", std::nullopt},
    {"dd-mm-yyyy", "31-12-2013 10", std::nullopt},
    {"dd-mm-yyyy", "31-12-2013 10.30", std::nullopt},
    // Anything else.
    {"dd-mm-yyyy", "", std::nullopt},
    {"dd-mm-yyyy", "   ", std::nullopt},
    {"dd-mm-yyyy", "31-12-2013x", std::nullopt},
    {"dd-mm-yyyy", "31-12-2013-1", std::nullopt},
    {"dd-mm-yyyy", "31--12-2013", std::nullopt},
    {"dd-mm-yyyy", "-31-12-2013", std::nullopt},
    {"dd-mm-yyyy", "31-12-02013", std::nullopt},
    {"dd-mm-yyyy", "31 december 2013", std::nullopt},
    {"dd-mm-yyyy", "41639", std::nullopt},
};

TEST(DateReading, Cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "' under '" + c.dateFormat + "'");
        // Only the date format is set; the thousand and decimal separators are left empty.
        TReadingSettings settings = MakeReadingSettings(c.dateFormat, "", "");
        std::optional<double> date = ReadDate(c.text, settings, Today);
        // An ASSERT inside the loop ends the whole test on a mismatch, before *date could be read
        // from an empty optional.
        ASSERT_EQ(date.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_NEAR(*date, *c.expected, 1e-9);
        }
    }
}

TEST(DateReading, TwoDigitYearsFollowTheCurrentYear) {
    const TReadingSettings settings = MakeReadingSettings("dd-mm-yy", "", "");
    // The window moves with the year of the given today. From 2060 it spans 2010 to 2109, so 09
    // gives 2109 and 10 gives 2010. From 2000 it spans 1950 to 2049.
    EXPECT_EQ(ReadDate("1-2-09", settings, {2060, 1, 1}), EncodeDate(2109, 2, 1));
    EXPECT_EQ(ReadDate("1-2-10", settings, {2060, 1, 1}), EncodeDate(2010, 2, 1));
    EXPECT_EQ(ReadDate("1-2-13", settings, {2000, 1, 1}), EncodeDate(2013, 2, 1));
    EXPECT_EQ(ReadDate("1-2-49", settings, {2000, 1, 1}), EncodeDate(2049, 2, 1));
    EXPECT_EQ(ReadDate("1-2-50", settings, {2000, 1, 1}), EncodeDate(1950, 2, 1));
}

// Day 0 is 30 December 1899, so 1 January 1900 is 2. 1 March 1900 is 61 because 1900 has no 29
// February. Years run from 1 to 9999, and year 10000 gives nullopt.
TEST(DateReading, EncodeDateCountsFromTheThirtiethOfDecember1899) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(1900, 3, 1), 61.0);
    EXPECT_EQ(EncodeDate(1, 1, 1), -693593.0);
    EXPECT_EQ(EncodeDate(9999, 12, 31), 2958465.0);
    EXPECT_EQ(EncodeDate(10000, 1, 1), std::nullopt);
}

// AsDate reads "today" from the installed clock.
TEST(DateReading, AsDateUsesTheEngineClock) {
    TFixedClock clock(Today);
    // SetClock takes the address of a local clock, so the test puts the system clock back with
    // SetClock(nullptr) before clock is destroyed.
    SetClock(&clock);
    RunData run({{"1-2-13", "31-12", "31/12/2013"}});
    run.MapColumn("Datum", 0).MapColumn("Zonder jaar", 1).MapColumn("Fout", 2);
    TImportDataHelper data(run.Data());
    EXPECT_EQ(data.AsDate("Datum", 0), 41306);
    // The year-less 31-12 takes 2025 from the fixed clock and gives 46022.
    EXPECT_EQ(data.AsDate("Zonder jaar", 0), 46022);
    try {
        data.AsDate("Fout", 0);
        ADD_FAILURE() << "accepted";
    } catch (const ImportError& error) {
        EXPECT_STREQ(error.what(), "Er staat een ongeldige waarde in veld: Fout");
    }
    SetClock(nullptr);
    EXPECT_GE(Now().Year, 2024);   // the system's clock again
}

}  // namespace
}  // namespace brugwerk
