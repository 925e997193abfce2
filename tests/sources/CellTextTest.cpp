/*
 * Tests the free functions that turn spreadsheet cell values into display text. These cover
 * numbers in a general format with a chosen decimal separator, numbers stored as text, and serial
 * dates in both the 1900 and the 1904 date system. They also cover recognising date format codes
 * and built-in date format ids, and the Dutch words for booleans. Each test loops over a table of
 * cases and streams the input so that a failure names it.
 */
#include "sources/CellText.h"

#include <gtest/gtest.h>

namespace brugwerk {
namespace {

// Values keep 15 significant digits, so 0.1 + 0.2 prints as "0.3". Values that need more than 15
// integer digits switch to exponent form, and so do values below 0.00001 (0.0000015 gives
// "1,5E-6"). Negative zero prints as "0", and the given separator replaces the point.
TEST(CellText, NumbersInGeneralFormat) {
    struct Case { double value; char separator; const char* expected; };
    const Case cases[] = {
        {0, '.', "0"},
        {-0.0, '.', "0"},
        {42, '.', "42"},
        {-7.25, ',', "-7,25"},
        {1234567.5, ',', "1234567,5"},                // no thousand separator
        {0.1 + 0.2, '.', "0.3"},                      // 15 significant digits
        {1.0 / 3, '.', "0.333333333333333"},
        {123456789012345.0, '.', "123456789012345"},  // 15 integer digits stay fixed
        {1234567890123456.0, '.', "1.23456789012346E15"},
        {1e20, '.', "1E20"},
        {0.00001, '.', "0.00001"},
        {0.0000015, ',', "1,5E-6"},
        {-2.5e-7, '.', "-2.5E-7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText(c.value, c.separator), c.expected) << c.value;
    }
}

// Stored text is parsed and then formatted as NumberText would format it. So "0.30000000000000004"
// reads as 0.3, "+4" loses its sign and "1.5000" loses its trailing zeros. Empty text, or text
// that is not one whole number, gives nullopt.
TEST(CellText, StoredNumbersReadAsTheirValue) {
    struct Case { const char* stored; char separator; const char* expected; };
    const Case cases[] = {
        {"12", ',', "12"},
        {"12.5", ',', "12,5"},
        {"-0", '.', "0"},
        {"0.30000000000000004", '.', "0.3"},
        {"1E-3", '.', "0.001"},
        {"+4", '.', "4"},
        {"1.5000", '.', "1.5"},
        {"0.000001", '.', "1E-6"},
        {"12345678901234567", '.', "1.23456789012346E16"},
    };
    for (const Case& c : cases) {
        std::optional<std::string> text = StoredNumberText(c.stored, c.separator);
        ASSERT_TRUE(text.has_value()) << c.stored;
        EXPECT_EQ(*text, c.expected) << c.stored;
    }
    EXPECT_FALSE(StoredNumberText("abc", '.').has_value());
    EXPECT_FALSE(StoredNumberText("", '.').has_value());
    EXPECT_FALSE(StoredNumberText("1.2.3", '.').has_value());
}

// A serial counts days, with the fraction as the time of day. In the 1900 system day 60 is kept as
// 29-02-1900, while with date1904 serial 0 is 01-01-1904. A fraction just under one day rounds to
// the next midnight. Serials below 0 or above 2958465 give nullopt.
TEST(CellText, SerialDates) {
    struct Case { double serial; bool date1904; const char* expected; };
    const Case cases[] = {
        {41639, false, "31-12-2013"},
        {41639.5, false, "31-12-2013 12:00:00"},
        {41639 + (13 * 3600 + 14 * 60 + 15) / 86400.0, false, "31-12-2013 13:14:15"},
        {1, false, "01-01-1900"},
        {59, false, "28-02-1900"},
        {60, false, "29-02-1900"},                // Excel's fictitious day
        {61, false, "01-03-1900"},
        {0.75, false, "30-12-1899 18:00:00"},     // a time of day alone
        {0, true, "01-01-1904"},
        {40177, true, "31-12-2013"},
        {2958465, false, "31-12-9999"},
        {41639.99999999, false, "01-01-2014"},    // rounds to the next midnight
    };
    for (const Case& c : cases) {
        std::optional<std::string> text = SerialDateText(c.serial, c.date1904);
        ASSERT_TRUE(text.has_value()) << c.serial;
        EXPECT_EQ(*text, c.expected) << c.serial;
    }
    EXPECT_FALSE(SerialDateText(-1, false).has_value());
    EXPECT_FALSE(SerialDateText(2958466, false).has_value());
}

// A code counts as a date when it has date or time letters outside quotes, brackets and backslash
// escapes. "[$-413]d mmmm yyyy" is still a date because of the letters after the bracket. The E of
// "0.00E+00" does not make it one.
TEST(CellText, DateFormats) {
    struct Case { const char* code; bool date; };
    const Case cases[] = {
        {"dd/mm/yyyy", true},
        {"[$-413]d mmmm yyyy;@", true},
        {"hh:mm", true},
        {"yyyy\\-mm", true},
        {"0.00", false},
        {"General", false},
        {"#,##0 \"days\"", false},     // quoted letters
        {"[Red]0.0", false},           // bracketed letters
        {"0\\d", false},               // escaped letter
        {"_-* #,##0_-;-* #,##0_-", false},
        {"0.00E+00", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsDateFormatCode(c.code), c.date) << c.code;

    // Built-in ids 14 to 22 and 45 to 47 are dates. Their neighbours 13, 23, 44 and 48 are not.
    for (int id : {14, 15, 16, 17, 18, 19, 20, 21, 22, 45, 46, 47}) EXPECT_TRUE(IsBuiltInDateFormat(id)) << id;
    for (int id : {0, 1, 2, 4, 9, 10, 11, 13, 23, 44, 48, 49}) EXPECT_FALSE(IsBuiltInDateFormat(id)) << id;
}

TEST(CellText, CalendarDatesAndBooleans) {
    EXPECT_EQ(DateText(2024, 2, 29), "29-02-2024");
    EXPECT_EQ(DateText(2024, 2, 29, 7, 5, 9), "29-02-2024 07:05:09");
    EXPECT_EQ(BooleanText(true), "WAAR");
    EXPECT_EQ(BooleanText(false), "ONWAAR");
    // DecimalSeparatorOf takes the first character of its text and falls back to '.' when the text
    // is empty.
    EXPECT_EQ(DecimalSeparatorOf(""), '.');
    EXPECT_EQ(DecimalSeparatorOf(",x"), ',');
}

}  // namespace
}  // namespace brugwerk
