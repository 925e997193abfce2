/*
 * Checks saldo::Variant in two directions: the text AsText gives for each kind of value it holds,
 * and the conversions from text back to a number, date or yes/no value. Text is accepted only in
 * invariant notation, meaning a point as the decimal mark and dates as yyyy-mm-dd. Any other text
 * throws saldo::Error with a Dutch message. Dates are day counts in which a fraction gives the
 * time of day, and the last test round-trips them through text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "saldo/Calendar.h"
#include "saldo/Saldo.h"

namespace {

using saldo::Currency;
using saldo::Date;
using saldo::Variant;

// Currency counts ten-thousandths and drops trailing zeros, so 125000 gives "12.5" and 120000
// gives "12". A date with a half-day fraction gains the time 12:00:00. An empty Variant gives "".
TEST(VariantTest, TextOfEveryKind) {
    const std::vector<std::pair<Variant, std::string>> cases = {
        {Variant(), ""},
        {Variant(true), "True"},
        {Variant(std::int32_t{-42}), "-42"},
        {Variant(Currency{125000}), "12.5"},
        {Variant(Currency{-5}), "-0.0005"},
        {Variant(Currency{120000}), "12"},
        {Variant(0.1), "0.1"},
        {Variant(Date{45322}), "2024-01-31"},
        {Variant(Date{45322.5}), "2024-01-31 12:00:00"},
        {Variant("tekst"), "tekst"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(value.AsText(), text);
}

TEST(VariantTest, TextConvertsOnlyInInvariantNotation) {
    EXPECT_EQ(Variant("12.5").AsDouble(), 12.5);
    EXPECT_EQ(Variant("-3").AsInteger(), -3);
    // Rounds half to even: in "12.34565" the fifth decimal is exactly halfway and the kept digit 5
    // is odd, so it goes up to the even 6 (123456). In "12.34575" the kept 7 also goes up, to
    // 123458. "0.00005001" lies just past halfway and gives 1.
    EXPECT_EQ(Variant("12.34565").AsCurrency(), Currency{123456});   // half to even
    EXPECT_EQ(Variant("12.34575").AsCurrency(), Currency{123458});
    EXPECT_EQ(Variant("0.00005001").AsCurrency(), Currency{1});
    EXPECT_EQ(Variant("2024-02-29").AsDate(), Date{45351});
    EXPECT_EQ(Variant("ja").AsBoolean(), true);
    EXPECT_EQ(Variant("N").AsBoolean(), false);
    EXPECT_EQ(Variant(2.5).AsCurrency(), Currency{25000});
    EXPECT_EQ(Variant().AsInteger(), 0);
    // Each refusal pairs a conversion that must throw with its exact message. A comma decimal, a
    // leading space and "inf" all count as no number. 3e9 lies outside the 32-bit integer range.
    // 2023 has no 29 February.
    struct Refusal {
        std::function<void()> convert;
        std::string message;
    };
    const std::vector<Refusal> refusals = {
        {[] { Variant("12,5").AsDouble(); }, "De waarde \"12,5\" is geen getal."},
        {[] { Variant(" 12").AsInteger(); }, "De waarde \" 12\" is geen getal."},
        {[] { Variant("inf").AsDouble(); }, "De waarde \"inf\" is geen getal."},
        {[] { Variant("12.5").AsInteger(); }, "De waarde \"12.5\" is geen geheel getal."},
        {[] { Variant(3e9).AsInteger(); }, "De waarde \"3000000000\" valt buiten het toegestane bereik."},
        {[] { Variant("99999999999999999").AsCurrency(); },
         "De waarde \"99999999999999999\" valt buiten het toegestane bereik."},
        {[] { Variant("2023-02-29").AsDate(); }, "De waarde \"2023-02-29\" is geen datum (jjjj-mm-dd)."},
        {[] { Variant("misschien").AsBoolean(); }, "De waarde \"misschien\" is geen ja/nee-waarde."},
        {[] { Variant(true).AsDate(); }, "Een ja/nee-waarde kan geen datum worden."},
    };
    // ThrowsMessage checks both the exception type and that the message is equal.
    for (const Refusal& refusal : refusals) {
        EXPECT_THAT(refusal.convert, testing::ThrowsMessage<saldo::Error>(refusal.message));
    }
}

// Each day count, including a fractional one, must survive AsText followed by AsDate unchanged.
// Streaming days names the failing value.
TEST(VariantTest, DatesRoundTripThroughTheCalendar) {
    for (double days : {1.0, 2.0, 60.0, 61.0, 36526.0, 45322.25, 2958465.0}) {
        const Date date{days};
        EXPECT_EQ(Variant(Variant(date).AsText()).AsDate(), date) << days;
    }
    // Day 0 anchors the calendar at 1899-12-30.
    EXPECT_EQ(saldo::DateText(Date{0}), "1899-12-30");
}

}  // namespace
