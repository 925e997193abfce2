/*
 * Tests how import text becomes numbers: AsFloat and AsInteger of TImportDataHelper over one-cell
 * run data, ReadFloat with the separator passed as a character, and ToCurrency, which scales an
 * amount by ten thousand into a 64-bit integer. Each table case builds its own RunData, sets the
 * separator where it applies and maps the field name to column 0 before the helper is made.
 * Accepted texts must give the expected value. Refused ones must throw ImportError with a message
 * that names the field.
 */
#include "engine/ImportDataHelper.h"
#include "engine/ImportError.h"
#include "engine/NumberReading.h"

#include "support/RunData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace brugwerk {
namespace {

using test::RunData;

// One AsFloat case; an empty expected value means the text must be refused.
struct FloatCase {
    std::string decimalSeparator;   // as the run data gives it
    std::string text;
    std::optional<double> expected;
};

// Only the separator's character is taken as the decimal point, so another punctuation character
// refuses the text: with ',' the text '1.234,56' fails while '1234,56' gives 1234.56. Spaces
// around the number pass but a tab does not, and exponents work, as '1,5E3' gives 1500. Hex, nan,
// inf and the overflowing 1e400 are refused.
const std::vector<FloatCase> floatCases = {
    {",", "1234,56", 1234.56},
    {",", "1.234,56", std::nullopt},
    {",", "1234.56", std::nullopt},
    {".", "1,234.56", std::nullopt},
    {".", "1234.56", 1234.56},
    {",", "  -12,5  ", -12.5},
    {",", "+7", 7},
    {",", ",5", 0.5},
    {",", "5,", 5},
    {",", "1,5E3", 1500},
    {",", "1,5e-2", 0.015},
    {",", "2E+2", 200},
    {",", "-0", 0},
    {",", "1 000", std::nullopt},
    {",", "1,2,3", std::nullopt},
    {",", "", std::nullopt},
    {",", "  ", std::nullopt},
    {",", ",", std::nullopt},
    {",", "-", std::nullopt},
    {",", "+-1", std::nullopt},
    {",", "e5", std::nullopt},
    {",", "1e", std::nullopt},
    {",", "1e+", std::nullopt},
    {",", "1e5,5", std::nullopt},
    {",", "12abc", std::nullopt},
    {",", "\t12", std::nullopt},
    {",", "0x10", std::nullopt},
    {",", "nan", std::nullopt},
    {",", "inf", std::nullopt},
    {",", "1e400", std::nullopt},
    {",", "€ 12", std::nullopt},
    {".x", "3.25", 3.25},   // only the first character counts
};

TEST(NumberReading, AsFloat) {
    for (const FloatCase& c : floatCases) {
        SCOPED_TRACE("'" + c.text + "' with '" + c.decimalSeparator + "'");
        // Run data of one row with one cell holding the text under test.
        RunData run({{c.text}});
        run.Data().DecimalSeparator = c.decimalSeparator;
        run.MapColumn("Prijs", 0);
        TImportDataHelper data(run.Data());
        if (c.expected) {
            EXPECT_DOUBLE_EQ(data.AsFloat("Prijs", 0), *c.expected);
        } else {
            // The refusal is an exception; ADD_FAILURE records a case that returned instead of
            // throwing.
            try {
                data.AsFloat("Prijs", 0);
                ADD_FAILURE() << "accepted";
            } catch (const ImportError& error) {
                EXPECT_STREQ(error.what(), "Er staat een ongeldige waarde in veld: Prijs");
            }
        }
    }
}

struct IntegerCase {
    std::string text;
    std::optional<std::int32_t> expected;
};

// Values span the full int32 range: 2147483647 and -2147483648 pass, one beyond either is refused.
// Leading zeros and surrounding spaces are allowed; decimals, exponents, inner spaces, hex
// prefixes and a tab are not.
const std::vector<IntegerCase> integerCases = {
    {"42", 42},
    {"  -7", -7},
    {"+7", 7},
    {"007", 7},
    {"12 ", 12},
    {"2147483647", 2147483647},
    {"-2147483648", std::numeric_limits<std::int32_t>::min()},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"", std::nullopt},
    {" ", std::nullopt},
    {"-", std::nullopt},
    {"1.0", std::nullopt},
    {"1,0", std::nullopt},
    {"1e3", std::nullopt},
    {"1 2", std::nullopt},
    {"$1F", std::nullopt},
    {"0x1F", std::nullopt},
    {"--1", std::nullopt},
    {"\t1", std::nullopt},
};

TEST(NumberReading, AsInteger) {
    for (const IntegerCase& c : integerCases) {
        SCOPED_TRACE("'" + c.text + "'");
        RunData run({{c.text}});
        run.MapColumn("Aantal", 0);
        TImportDataHelper data(run.Data());
        if (c.expected) {
            EXPECT_EQ(data.AsInteger("Aantal", 0), *c.expected);
        } else {
            try {
                data.AsInteger("Aantal", 0);
                ADD_FAILURE() << "accepted";
            } catch (const ImportError& error) {
                EXPECT_STREQ(error.what(), "Er staat een ongeldige waarde in veld: Aantal");
            }
        }
    }
}

// ReadFloat takes the separator as a character, so ';' works as well as ','.
TEST(NumberReading, ReadFloatIsIndependentOfTheCallersSeparatorChoice) {
    EXPECT_EQ(ReadFloat("1,5", ','), 1.5);
    EXPECT_EQ(ReadFloat("1,5", '.'), std::nullopt);
    EXPECT_EQ(ReadFloat("1;5", ';'), 1.5);
}

TEST(Currency, TimesTenThousandRoundedHalfToEven) {
    struct Case {
        double value;
        std::int64_t expected;
    };
    // Ties go to the even neighbour: 0.00025 scales to 2.5 and gives 2, 0.00035 to 3.5 gives 4,
    // 0.00125 to 12.5 gives 12, while 0.00026 scales to 2.6 and gives 3.
    const std::vector<Case> cases = {
        {1234.56, 12345600},  {-1.5, -15000},      {0, 0},
        {0.00025, 2},         {0.00035, 4},         {-0.00025, -2},
        {0.00125, 12},        {2.00005, 20000},     {0.00026, 3},
        {-0.00026, -3},       {900000000000000.0, 9000000000000000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ToCurrency(c.value), c.expected);
    }
}

TEST(Currency, AmountsOutsideTheRangeAreRefused) {
    // 1e15 times ten thousand is 1e19, beyond the int64 maximum of about 9.22e18, while 9e14 above
    // gives 9e18 and fits. NaN gets its own message.
    const std::vector<std::pair<double, std::string>> cases = {
        {1e15, "Het bedrag 1e+15 valt buiten het bereik van een valutabedrag."},
        {-1e15, "Het bedrag -1e+15 valt buiten het bereik van een valutabedrag."},
        {std::numeric_limits<double>::infinity(), "Het bedrag inf valt buiten het bereik van een valutabedrag."},
        {std::nan(""), "Ongeldig bedrag: de waarde is geen getal."},
    };
    for (const auto& [value, message] : cases) {
        SCOPED_TRACE(message);
        try {
            ToCurrency(value);
            ADD_FAILURE() << "accepted";
        } catch (const ImportError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

}  // namespace
}  // namespace brugwerk
